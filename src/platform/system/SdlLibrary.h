#pragma once

#include "platform/system/LoadedLibrary.h"

#include <SDL.h>

namespace platform::system {

// SDL2's functions, the library loaded the first time a window, the screen saver or a sound needs it: a
// headless run uses none of it, and SDL brings some thirty-five libraries of its own (X11, Wayland, sound
// servers) that every start, even --help, would otherwise load and link.
class SdlLibrary : public LoadedLibrary<SdlLibrary> {
public:
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) WasInit = nullptr;
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&::SDL_ResetHint) ResetHint = nullptr;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
    decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
    decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize = nullptr;
    decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
    decltype(&::SDL_RenderClear) RenderClear = nullptr;
    decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
    decltype(&::SDL_RenderPresent) RenderPresent = nullptr;
    decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
    decltype(&::SDL_UpdateTexture) UpdateTexture = nullptr;
    decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_StartTextInput) StartTextInput = nullptr;
    decltype(&::SDL_GetDefaultCursor) GetDefaultCursor = nullptr;
    decltype(&::SDL_CreateSystemCursor) CreateSystemCursor = nullptr;
    decltype(&::SDL_SetCursor) SetCursor = nullptr;
    decltype(&::SDL_FreeCursor) FreeCursor = nullptr;
    decltype(&::SDL_DisableScreenSaver) DisableScreenSaver = nullptr;
    decltype(&::SDL_EnableScreenSaver) EnableScreenSaver = nullptr;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&::SDL_RWclose) RWclose = nullptr;

    // The file the library is loaded from.
    static constexpr const char* file = "libSDL2-2.0.so.0";

private:
    friend class LoadedLibrary<SdlLibrary>;
    SdlLibrary();
};

} // namespace platform::system
