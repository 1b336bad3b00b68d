/*
 * Fills the table of SDL functions when LoadedLibrary first makes its one instance, looking them
 * up by name in the library opened here. A function that is not found leaves its pointer null and
 * the lookups go on, but the error it records makes get() return null, so callers are given a
 * complete table or none.
 */
#include "platform/system/SdlLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::system {

SdlLibrary::SdlLibrary() {
    // The loader ends with this constructor, yet the pointers stay valid: it has no destructor
    // that would close the library.
    LibraryLoader library(file);
    library.bind("SDL_GetError", GetError);
    library.bind("SDL_InitSubSystem", InitSubSystem);
    library.bind("SDL_QuitSubSystem", QuitSubSystem);
    library.bind("SDL_WasInit", WasInit);
    library.bind("SDL_SetHintWithPriority", SetHintWithPriority);
    library.bind("SDL_ResetHint", ResetHint);
    library.bind("SDL_GetCurrentVideoDriver", GetCurrentVideoDriver);
    library.bind("SDL_CreateWindow", CreateWindow);
    library.bind("SDL_DestroyWindow", DestroyWindow);
    library.bind("SDL_GetWindowSurface", GetWindowSurface);
    library.bind("SDL_UpdateWindowSurface", UpdateWindowSurface);
    library.bind("SDL_UpdateWindowSurfaceRects", UpdateWindowSurfaceRects);
    library.bind("SDL_CreateRGBSurfaceWithFormatFrom", CreateRGBSurfaceWithFormatFrom);
    library.bind("SDL_FreeSurface", FreeSurface);
    library.bind("SDL_SetSurfaceBlendMode", SetSurfaceBlendMode);
    library.bind("SDL_FillRect", FillRect);
    library.bind("SDL_MapRGB", MapRGB);
    library.bind("SDL_UpperBlit", UpperBlit);
    library.bind("SDL_UpperBlitScaled", UpperBlitScaled);
    library.bind("SDL_PollEvent", PollEvent);
    library.bind("SDL_StartTextInput", StartTextInput);
    library.bind("SDL_GetDefaultCursor", GetDefaultCursor);
    library.bind("SDL_CreateSystemCursor", CreateSystemCursor);
    library.bind("SDL_SetCursor", SetCursor);
    library.bind("SDL_FreeCursor", FreeCursor);
    library.bind("SDL_DisableScreenSaver", DisableScreenSaver);
    library.bind("SDL_EnableScreenSaver", EnableScreenSaver);
    library.bind("SDL_RWFromConstMem", RWFromConstMem);
    library.bind("SDL_RWclose", RWclose);
    // Taken after the last bind, since any of them may be the one that records the error.
    m_error = library.error();
}

} // namespace platform::system
