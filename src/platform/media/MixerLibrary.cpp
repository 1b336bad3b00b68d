/*
 * Loads SDL2_mixer at run time and points the members at its functions, so the audio code calls
 * the mixer through this object rather than linking to it.
 */
#include "platform/media/MixerLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::media {

MixerLibrary::MixerLibrary() {
    system::LibraryLoader library(file);
    library.bind("Mix_OpenAudioDevice", OpenAudioDevice);
    library.bind("Mix_AllocateChannels", AllocateChannels);
    library.bind("Mix_CloseAudio", CloseAudio);
    library.bind("Mix_LoadWAV_RW", LoadWAV_RW);
    library.bind("Mix_QuickLoad_RAW", QuickLoad_RAW);
    library.bind("Mix_FreeChunk", FreeChunk);
    library.bind("Mix_GroupAvailable", GroupAvailable);
    library.bind("Mix_PlayChannel", PlayChannel);
    library.bind("Mix_HaltChannel", HaltChannel);
    library.bind("Mix_Volume", Volume);
    library.bind("Mix_MasterVolume", MasterVolume);
    library.bind("Mix_SetPanning", SetPanning);
    // Copied out because the loader is a local and ends with this constructor.
    m_error = library.error();
}

} // namespace platform::media
