#include "platform/media/MixerLibrary.h"

#include <dlfcn.h>

namespace platform::media {
namespace {

// Sets `function` to the library's symbol of that name; false when there is none.
template <class Function>
bool bind(void* handle, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (function == nullptr && error.empty()) {
        error = std::string(MixerLibrary::file) + " has no " + name;
    }
    return function != nullptr;
}

} // namespace

MixerLibrary::MixerLibrary() {
    // Kept loaded to the end of the process: sounds may be freed as late as static destruction.
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        m_error = reason != nullptr ? reason : std::string(file) + " could not be loaded";
        return;
    }
    bool bound = bind(handle, "Mix_OpenAudioDevice", OpenAudioDevice, m_error);
    bound = bind(handle, "Mix_AllocateChannels", AllocateChannels, m_error) && bound;
    bound = bind(handle, "Mix_CloseAudio", CloseAudio, m_error) && bound;
    bound = bind(handle, "Mix_LoadWAV_RW", LoadWAV_RW, m_error) && bound;
    bound = bind(handle, "Mix_QuickLoad_RAW", QuickLoad_RAW, m_error) && bound;
    bound = bind(handle, "Mix_FreeChunk", FreeChunk, m_error) && bound;
    bound = bind(handle, "Mix_GroupAvailable", GroupAvailable, m_error) && bound;
    bound = bind(handle, "Mix_PlayChannel", PlayChannel, m_error) && bound;
    bound = bind(handle, "Mix_HaltChannel", HaltChannel, m_error) && bound;
    bound = bind(handle, "Mix_Volume", Volume, m_error) && bound;
    bound = bind(handle, "Mix_MasterVolume", MasterVolume, m_error) && bound;
    m_loaded = bind(handle, "Mix_SetPanning", SetPanning, m_error) && bound;
}

const MixerLibrary& MixerLibrary::instance() {
    static const MixerLibrary library;
    return library;
}

const MixerLibrary* MixerLibrary::get() {
    const MixerLibrary& library = instance();
    return library.m_loaded ? &library : nullptr;
}

const std::string& MixerLibrary::error() {
    return instance().m_error;
}

} // namespace platform::media
