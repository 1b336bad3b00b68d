/*
 * Looks up the SDL functions by name at run time and binds each to a member of the same name
 * without its prefix. The constructor does all the work and does not stop at a failure: the
 * outcome is left in m_loaded and m_error, so m_loaded has to be checked before any of the
 * functions is called.
 */
#include "platform/app/SdlLibrary.h"

#include "platform/system/LibraryLoader.h"

namespace platform::app {

SdlLibrary::SdlLibrary() {
    system::LibraryLoader library(file);
    bool bound = library.bind("SDL_GetError", GetError);
    // The call to bind stands left of && on purpose: the other way round, one missing function
    // would skip all the binds after it.
    bound = library.bind("SDL_InitSubSystem", InitSubSystem) && bound;
    bound = library.bind("SDL_QuitSubSystem", QuitSubSystem) && bound;
    bound = library.bind("SDL_WasInit", WasInit) && bound;
    bound = library.bind("SDL_SetHintWithPriority", SetHintWithPriority) && bound;
    bound = library.bind("SDL_ResetHint", ResetHint) && bound;
    bound = library.bind("SDL_GetCurrentVideoDriver", GetCurrentVideoDriver) && bound;
    bound = library.bind("SDL_CreateWindow", CreateWindow) && bound;
    bound = library.bind("SDL_DestroyWindow", DestroyWindow) && bound;
    bound = library.bind("SDL_GetWindowPosition", GetWindowPosition) && bound;
    bound = library.bind("SDL_CreateRenderer", CreateRenderer) && bound;
    bound = library.bind("SDL_DestroyRenderer", DestroyRenderer) && bound;
    bound = library.bind("SDL_GetRendererOutputSize", GetRendererOutputSize) && bound;
    bound = library.bind("SDL_SetRenderDrawColor", SetRenderDrawColor) && bound;
    bound = library.bind("SDL_RenderClear", RenderClear) && bound;
    bound = library.bind("SDL_RenderCopy", RenderCopy) && bound;
    bound = library.bind("SDL_RenderPresent", RenderPresent) && bound;
    bound = library.bind("SDL_CreateTexture", CreateTexture) && bound;
    bound = library.bind("SDL_UpdateTexture", UpdateTexture) && bound;
    bound = library.bind("SDL_DestroyTexture", DestroyTexture) && bound;
    bound = library.bind("SDL_PollEvent", PollEvent) && bound;
    bound = library.bind("SDL_GetDefaultCursor", GetDefaultCursor) && bound;
    bound = library.bind("SDL_CreateSystemCursor", CreateSystemCursor) && bound;
    bound = library.bind("SDL_SetCursor", SetCursor) && bound;
    bound = library.bind("SDL_FreeCursor", FreeCursor) && bound;
    bound = library.bind("SDL_DisableScreenSaver", DisableScreenSaver) && bound;
    bound = library.bind("SDL_EnableScreenSaver", EnableScreenSaver) && bound;
    bound = library.bind("SDL_RWFromConstMem", RWFromConstMem) && bound;
    // The last bind puts the running result into m_loaded, which is true only if every name was
    // found. A new function belongs above this line, or its failure would not count.
    m_loaded = library.bind("SDL_RWclose", RWclose) && bound;
    m_error = library.error();
}

} // namespace platform::app
