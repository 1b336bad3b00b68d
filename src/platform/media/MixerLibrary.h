#pragma once

#include <SDL_mixer.h>

#include <string>

namespace platform::media {

// SDL2_mixer's functions, the library loaded the first time a sound needs it: most runs play no sound,
// and the mixer brings some twenty-five libraries of its own (decoders, synthesisers, sound servers) that
// every start, even --help, would otherwise load and link.
class MixerLibrary {
public:
    // Null when the library or one of its functions is missing; error() then says which.
    static const MixerLibrary* get();
    static const std::string& error();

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
    MixerLibrary();
    static const MixerLibrary& instance();

    bool m_loaded = false;
    std::string m_error;
};

} // namespace platform::media
