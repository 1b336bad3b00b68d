#include "platform/media/MixerLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::media {

MixerLibrary::MixerLibrary() {
    system::LibraryLoader library(file);
    bool bound = library.bind("Mix_OpenAudioDevice", OpenAudioDevice);
    bound = library.bind("Mix_AllocateChannels", AllocateChannels) && bound;
    bound = library.bind("Mix_CloseAudio", CloseAudio) && bound;
    bound = library.bind("Mix_LoadWAV_RW", LoadWAV_RW) && bound;
    bound = library.bind("Mix_QuickLoad_RAW", QuickLoad_RAW) && bound;
    bound = library.bind("Mix_FreeChunk", FreeChunk) && bound;
    bound = library.bind("Mix_GroupAvailable", GroupAvailable) && bound;
    bound = library.bind("Mix_PlayChannel", PlayChannel) && bound;
    bound = library.bind("Mix_HaltChannel", HaltChannel) && bound;
    bound = library.bind("Mix_Volume", Volume) && bound;
    bound = library.bind("Mix_MasterVolume", MasterVolume) && bound;
    m_loaded = library.bind("Mix_SetPanning", SetPanning) && bound;
    m_error = library.error();
}

} // namespace platform::media
