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
    decltype(&::SDL_GetWindowSurface) GetWindowSurface = nullptr;
    decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface = nullptr;
    decltype(&::SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects = nullptr;
    decltype(&::SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
    decltype(&::SDL_FreeSurface) FreeSurface = nullptr;
    decltype(&::SDL_SetSurfaceBlendMode) SetSurfaceBlendMode = nullptr;
    decltype(&::SDL_FillRect) FillRect = nullptr;
    decltype(&::SDL_MapRGB) MapRGB = nullptr;
    decltype(&::SDL_UpperBlit) UpperBlit = nullptr;
    decltype(&::SDL_UpperBlitScaled) UpperBlitScaled = nullptr;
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
