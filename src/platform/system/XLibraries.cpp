/*
 * Fills one table of X functions from five libraries, each opened by its own loader, and gathers
 * their errors into a single one. The lookups do not stop at a failure: what is missing stays
 * unset while the rest is still bound. m_error stays empty only when the five libraries and the
 * functions listed here were all found, so one absent extension library is enough to set it.
 */
#include "platform/system/XLibraries.h"

#include "platform/system/LibraryLoader.h"

namespace platform::system {

XLibraries::XLibraries() {
    LibraryLoader x11("libX11.so.6");
    x11.bind("XOpenDisplay", OpenDisplay);
    x11.bind("XCloseDisplay", CloseDisplay);
    x11.bind("XSetAuthorization", SetAuthorization);
    x11.bind("XSetErrorHandler", SetErrorHandler);
    x11.bind("XSetIOErrorHandler", SetIOErrorHandler);
    x11.bind("XSetIOErrorExitHandler", SetIOErrorExitHandler);
    // Xlib also offers these defaults as macros without the X; only the functions with the X can
    // be looked up by name.
    x11.bind("XDefaultRootWindow", DefaultRoot);
    x11.bind("XDefaultScreen", DefaultScreenNumber);
    x11.bind("XDefaultVisual", DefaultVisualOf);
    x11.bind("XDefaultDepth", DefaultDepthOf);
    x11.bind("XSync", Sync);
    x11.bind("XPending", Pending);
    x11.bind("XQLength", QueueLength);
    x11.bind("XConnectionNumber", ConnectionSocket);
    x11.bind("XNextEvent", NextEvent);
    x11.bind("XQueryTree", QueryTree);
    x11.bind("XGetWindowAttributes", GetWindowAttributes);
    x11.bind("XResizeWindow", ResizeWindow);
    x11.bind("XWarpPointer", WarpPointer);
    x11.bind("XFree", Free);
    x11.bind("XFreePixmap", FreePixmap);
    LibraryLoader ext("libXext.so.6");
    ext.bind("XShmQueryExtension", ShmQueryExtension);
    ext.bind("XShmCreateImage", ShmCreateImage);
    ext.bind("XShmAttach", ShmAttach);
    ext.bind("XShmDetach", ShmDetach);
    ext.bind("XShmGetImage", ShmGetImage);
    LibraryLoader composite("libXcomposite.so.1");
    composite.bind("XCompositeQueryVersion", CompositeQueryVersion);
    composite.bind("XCompositeRedirectSubwindows", CompositeRedirectSubwindows);
    composite.bind("XCompositeNameWindowPixmap", CompositeNameWindowPixmap);
    LibraryLoader damage("libXdamage.so.1");
    damage.bind("XDamageQueryExtension", DamageQueryExtension);
    damage.bind("XDamageCreate", DamageCreate);
    damage.bind("XDamageDestroy", DamageDestroy);
    damage.bind("XDamageSubtract", DamageSubtract);
    LibraryLoader fixes("libXfixes.so.3");
    fixes.bind("XFixesQueryExtension", FixesQueryExtension);
    fixes.bind("XFixesCreateRegion", FixesCreateRegion);
    fixes.bind("XFixesDestroyRegion", FixesDestroyRegion);
    fixes.bind("XFixesFetchRegionAndBounds", FixesFetchRegionAndBounds);
    // Each loader knows only its own first error, so the first one in the order of opening is
    // kept: with libXext and libXdamage both missing, m_error tells of libXext.
    for (const LibraryLoader* library : {&x11, &ext, &composite, &damage, &fixes}) {
        if (m_error.empty()) {
            m_error = library->error();
        }
    }
}

} // namespace platform::system
