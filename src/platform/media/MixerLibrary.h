#pragma once

#include "platform/system/LoadedLibrary.h"

#include <SDL_mixer.h>

namespace platform::media {

// SDL2_mixer's functions, the library loaded the first time a sound needs it: most runs play no sound,
// and the mixer brings some twenty-five libraries of its own (decoders, synthesisers, sound servers) that
// every start, even --help, would otherwise load and link.
class MixerLibrary : public system::LoadedLibrary<MixerLibrary> {
public:
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_GroupAvailable) GroupAvailable = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libSDL2_mixer-2.0.so.0";

private:
    friend class system::LoadedLibrary<MixerLibrary>;
    MixerLibrary();
};

} // namespace platform::media
