/*
 * Gathers pointers to X functions as data members, each with the exact type declared in the X
 * headers. Because decltype only looks at the declaration, naming a function here creates no
 * link-time need for its library, while calls through the members are still checked against the
 * real signature. Every pointer starts as null, so none may be called before it has been filled.
 */
#pragma once

#include "platform/system/LoadedLibrary.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

namespace platform::system {

// The X client libraries' functions the pages' private display is read with (Xlib, its shared memory, composite,
// damage and region extensions), loaded the first time a browser is given such a display: most runs never need
// them, and the browser's own package brings them.
class XLibraries : public LoadedLibrary<XLibraries> {
public:
    decltype(&::XOpenDisplay) OpenDisplay = nullptr;
    decltype(&::XCloseDisplay) CloseDisplay = nullptr;
    decltype(&::XSetAuthorization) SetAuthorization = nullptr;
    // Error handlers belong to the whole process, not to one display; setting one returns the
    // previous handler, which a temporary user has to put back.
    decltype(&::XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&::XSetIOErrorHandler) SetIOErrorHandler = nullptr;
    decltype(&::XSetIOErrorExitHandler) SetIOErrorExitHandler = nullptr;
    // Xlib.h defines DefaultScreen, DefaultVisual, DefaultDepth and ConnectionNumber as
    // function-like macros, so a member with such a name would be macro-expanded when called.
    decltype(&::XDefaultRootWindow) DefaultRoot = nullptr;
    decltype(&::XDefaultScreen) DefaultScreenNumber = nullptr;
    decltype(&::XDefaultVisual) DefaultVisualOf = nullptr;
    decltype(&::XDefaultDepth) DefaultDepthOf = nullptr;
    decltype(&::XSync) Sync = nullptr;
    decltype(&::XPending) Pending = nullptr;
    decltype(&::XQLength) QueueLength = nullptr;
    decltype(&::XConnectionNumber) ConnectionSocket = nullptr;
    decltype(&::XNextEvent) NextEvent = nullptr;
    decltype(&::XQueryTree) QueryTree = nullptr;
    decltype(&::XGetWindowAttributes) GetWindowAttributes = nullptr;
    decltype(&::XResizeWindow) ResizeWindow = nullptr;
    decltype(&::XWarpPointer) WarpPointer = nullptr;
    decltype(&::XFree) Free = nullptr;
    decltype(&::XFreePixmap) FreePixmap = nullptr;
    decltype(&::XShmQueryExtension) ShmQueryExtension = nullptr;
    // Creates only the image header; the caller supplies the shared segment and attaches it before
    // ShmGetImage can fill it.
    decltype(&::XShmCreateImage) ShmCreateImage = nullptr;
    decltype(&::XShmAttach) ShmAttach = nullptr;
    decltype(&::XShmDetach) ShmDetach = nullptr;
    decltype(&::XShmGetImage) ShmGetImage = nullptr;
    decltype(&::XCompositeQueryVersion) CompositeQueryVersion = nullptr;
    decltype(&::XCompositeRedirectSubwindows) CompositeRedirectSubwindows = nullptr;
    decltype(&::XCompositeNameWindowPixmap) CompositeNameWindowPixmap = nullptr;
    decltype(&::XDamageQueryExtension) DamageQueryExtension = nullptr;
    decltype(&::XDamageCreate) DamageCreate = nullptr;
    decltype(&::XDamageDestroy) DamageDestroy = nullptr;
    decltype(&::XDamageSubtract) DamageSubtract = nullptr;
    decltype(&::XFixesQueryExtension) FixesQueryExtension = nullptr;
    decltype(&::XFixesCreateRegion) FixesCreateRegion = nullptr;
    decltype(&::XFixesDestroyRegion) FixesDestroyRegion = nullptr;
    decltype(&::XFixesFetchRegionAndBounds) FixesFetchRegionAndBounds = nullptr;

private:
    // The constructor is private, so outside code cannot make a second table; the base template
    // can.
    friend class LoadedLibrary<XLibraries>;
    XLibraries();
};

} // namespace platform::system
