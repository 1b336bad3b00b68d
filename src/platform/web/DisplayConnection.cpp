#include "platform/web/DisplayConnection.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "platform/system/XLibraries.h"
#include "platform/web/PrivateDisplay.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

namespace platform::web {

using ecma::formatText;
using system::XLibraries;

namespace {
const XLibraries& x() {
    return *XLibraries::get();
}

// Our connections, which the process's one error handler recognises. They are opened where browsers start (the
// life thread), used and closed on the loop's, and a handler may run on either.
std::map<Display*, DisplayConnection*>& connections() {
    static std::map<Display*, DisplayConnection*> open;
    return open;
}

std::mutex& connectionsMutex() {
    static std::mutex mutex;
    return mutex;
}

DisplayConnection* connectionOf(Display* display) {
    std::lock_guard lock(connectionsMutex());
    const auto found = connections().find(display);
    return found != connections().end() ? found->second : nullptr;
}

XErrorHandler& previousHandler() {
    static XErrorHandler handler = nullptr;
    return handler;
}

XIOErrorHandler& previousIOHandler() {
    static XIOErrorHandler handler = nullptr;
    return handler;
}

// An error about a window of the browser's that is gone meanwhile is no fault of ours; those of other
// connections (the game's window) go to the handler before ours.
int onError(Display* display, XErrorEvent* error) {
    if (connectionOf(display) != nullptr || previousHandler() == nullptr) {
        return 0;
    }
    return previousHandler()(display, error);
}

// Xlib's own handler of a lost server ends the program before the connection's exit handler runs: a private
// display lost is the browser's end, which the game survives. Any other connection (the game's window, whose
// display gone leaves nothing to play on) goes to the handler before ours, which ends the program as before.
int onLost(Display* display) {
    if (DisplayConnection* ours = connectionOf(display)) {
        ours->lose();
        return 0;
    }
    return previousIOHandler() != nullptr ? previousIOHandler()(display) : 0;
}

// Ours, unless another library set its own since: done for each connection.
void handleErrors() {
    const XErrorHandler previous = x().SetErrorHandler(&onError);
    if (previous != &onError) {
        previousHandler() = previous;
    }
    const XIOErrorHandler previousIO = x().SetIOErrorHandler(&onLost);
    if (previousIO != &onLost) {
        previousIOHandler() = previousIO;
    }
}
} // namespace

// The memory shared with the server that pictures are read into, kept for the connection's life and grown as
// larger areas are read.
struct DisplayConnection::Shared {
    XShmSegmentInfo segment{};
    std::size_t bytes = 0;
    bool attached = false;
};

std::unique_ptr<DisplayConnection> DisplayConnection::open(const PrivateDisplay& display, std::string& reason) {
    if (XLibraries::get() == nullptr) {
        reason = formatText("the X libraries cannot be loaded: {}", XLibraries::error());
        return nullptr;
    }
    static constexpr char cookieName[] = "MIT-MAGIC-COOKIE-1";
    std::string cookie = display.cookie();
    x().SetAuthorization(const_cast<char*>(cookieName), sizeof cookieName - 1, cookie.data(),
                         static_cast<int>(cookie.size()));
    Display* connection = x().OpenDisplay(display.name().c_str());
    // Later connections (the game's window) read the player's authority again.
    x().SetAuthorization(nullptr, 0, nullptr, 0);
    if (connection == nullptr) {
        reason = formatText("cannot connect to the private display {}", display.name());
        return nullptr;
    }
    int changeEvent = 0;
    int error = 0;
    int major = 0;
    int minor = 2;
    const bool capable = x().ShmQueryExtension(connection) &&
                         x().DamageQueryExtension(connection, &changeEvent, &error) &&
                         x().FixesQueryExtension(connection, &major, &error) &&
                         x().CompositeQueryVersion(connection, &major, &minor) && (major > 0 || minor >= 2);
    if (!capable) {
        x().CloseDisplay(connection);
        reason = formatText("the private display {} lacks shared memory, composite, damage or regions", display.name());
        return nullptr;
    }
    return std::unique_ptr<DisplayConnection>(new DisplayConnection(connection, changeEvent + XDamageNotify));
}

DisplayConnection::DisplayConnection(Display* display, int changeEvent)
    : m_display(display), m_owner(::getpid()), m_changeEvent(changeEvent), m_shared(std::make_unique<Shared>()) {
    handleErrors();
    {
        std::lock_guard lock(connectionsMutex());
        connections()[display] = this;
    }
    // Returning from it, Xlib leaves the program running, and the connection unused from then on.
    x().SetIOErrorExitHandler(
        display,
        [](Display* lost, void*) {
            if (DisplayConnection* ours = connectionOf(lost)) {
                ours->lose();
            }
        },
        nullptr);
    const Window root = x().DefaultRoot(display);
    x().CompositeRedirectSubwindows(display, root, CompositeRedirectManual);
    x().WarpPointer(display, None, root, 0, 0, 0, 0, 0, 0);
    m_region = x().FixesCreateRegion(display, nullptr, 0);
    x().Sync(display, False);
}

DisplayConnection::~DisplayConnection() {
    if (::getpid() != m_owner) {
        return;
    }
    if (!m_broken && m_shared->attached) {
        x().ShmDetach(m_display, &m_shared->segment);
        x().Sync(m_display, False);
    }
    // A connection broken asks the server nothing as it closes, and lets go of its socket.
    x().CloseDisplay(m_display);
    if (m_shared->segment.shmaddr != nullptr) {
        ::shmdt(m_shared->segment.shmaddr);
    }
    // A connection opened meanwhile on another thread may have been given the same address.
    std::lock_guard lock(connectionsMutex());
    if (const auto found = connections().find(m_display); found != connections().end() && found->second == this) {
        connections().erase(found);
    }
}

void DisplayConnection::lose() {
    m_broken = true;
}

DisplayConnection::Id DisplayConnection::windowAt(int x0, int y0, std::pair<int, int> size) {
    if (m_broken) {
        return 0;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (x().QueryTree(m_display, x().DefaultRoot(m_display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Id found = 0;
    for (unsigned index = 0; index < count && !m_broken; ++index) {
        XWindowAttributes attributes{};
        if (x().GetWindowAttributes(m_display, children[index], &attributes) != 0 && attributes.x == x0 &&
            attributes.y == y0 && attributes.width == size.first && attributes.height == size.second &&
            !attributes.override_redirect && attributes.c_class == InputOutput) {
            found = children[index];
        }
    }
    if (children != nullptr) {
        x().Free(children);
    }
    return found;
}

void DisplayConnection::resize(Id window, std::pair<int, int> size) {
    if (!m_broken && size.first > 0 && size.second > 0) {
        x().ResizeWindow(m_display, window, static_cast<unsigned>(size.first), static_cast<unsigned>(size.second));
        x().Sync(m_display, False);
    }
}

std::optional<std::pair<int, int>> DisplayConnection::size(Id window) {
    XWindowAttributes attributes{};
    if (m_broken || x().GetWindowAttributes(m_display, window, &attributes) == 0 || m_broken) {
        return std::nullopt;
    }
    return std::pair(attributes.width, attributes.height);
}

DisplayConnection::Id DisplayConnection::follow(Id window) {
    if (m_broken) {
        return 0;
    }
    const Damage changes = x().DamageCreate(m_display, window, XDamageReportNonEmpty);
    x().Sync(m_display, False);
    return m_broken ? 0 : changes;
}

void DisplayConnection::unfollow(Id changes) {
    m_changed.erase(changes);
    if (!m_broken && changes != 0) {
        // Gone with its window already, when that closed: the error is ignored.
        x().DamageDestroy(m_display, changes);
        x().Sync(m_display, False);
    }
}

int DisplayConnection::descriptor() const {
    return x().ConnectionSocket(m_display);
}

bool DisplayConnection::eventsWaiting() const {
    return !m_broken && x().QueueLength(m_display) > 0;
}

bool DisplayConnection::serve() {
    bool told = false;
    while (!m_broken && x().Pending(m_display) > 0) {
        XEvent event{};
        x().NextEvent(m_display, &event);
        if (event.type == m_changeEvent) {
            told = m_changed.insert(reinterpret_cast<const XDamageNotifyEvent&>(event).damage).second || told;
        }
    }
    return told;
}

std::optional<DisplayConnection::Area> DisplayConnection::changed(Id changes) {
    serve();
    if (m_broken || m_changed.erase(changes) == 0) {
        return std::nullopt;
    }
    // The changes are taken whole, which has the server tell of the next.
    x().DamageSubtract(m_display, changes, None, m_region);
    int count = 0;
    XRectangle bounds{};
    XRectangle* parts = x().FixesFetchRegionAndBounds(m_display, m_region, &count, &bounds);
    if (parts != nullptr) {
        x().Free(parts);
    }
    if (m_broken || bounds.width == 0 || bounds.height == 0) {
        return std::nullopt;
    }
    return Area{bounds.x, bounds.y, bounds.width, bounds.height};
}

bool DisplayConnection::prepareShared(std::size_t bytes) {
    if (bytes <= m_shared->bytes) {
        return true;
    }
    if (m_shared->attached) {
        x().ShmDetach(m_display, &m_shared->segment);
        x().Sync(m_display, False);
        m_shared->attached = false;
    }
    if (m_shared->segment.shmaddr != nullptr) {
        ::shmdt(m_shared->segment.shmaddr);
        m_shared->segment.shmaddr = nullptr;
    }
    m_shared->bytes = 0;
    const int segment = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment < 0) {
        return false;
    }
    void* address = ::shmat(segment, nullptr, 0);
    m_shared->segment.shmid = segment;
    m_shared->segment.shmaddr = address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(address);
    m_shared->segment.readOnly = False;
    m_shared->attached = m_shared->segment.shmaddr != nullptr && x().ShmAttach(m_display, &m_shared->segment) != 0;
    x().Sync(m_display, False);
    // Gone once both sides let go of it, whatever way our program ends.
    ::shmctl(segment, IPC_RMID, nullptr);
    if (!m_shared->attached || m_broken) {
        return false;
    }
    m_shared->bytes = bytes;
    return true;
}

bool DisplayConnection::read(Id window, const Area& area, display::BitmapData& picture) {
    if (m_broken || area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0 ||
        area.x + area.width > picture.width() || area.y + area.height > picture.height() ||
        !prepareShared(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4)) {
        return false;
    }
    const int screen = x().DefaultScreenNumber(m_display);
    XImage* image = x().ShmCreateImage(
        m_display, x().DefaultVisualOf(m_display, screen), static_cast<unsigned>(x().DefaultDepthOf(m_display, screen)),
        ZPixmap, nullptr, &m_shared->segment, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    if (image == nullptr) {
        return false;
    }
    image->data = m_shared->segment.shmaddr;
    // The window's own picture, which holds what lies past the screen's edge too.
    const Pixmap pixels = x().CompositeNameWindowPixmap(m_display, window);
    const bool read = x().ShmGetImage(m_display, pixels, image, area.x, area.y, AllPlanes) != 0 && !m_broken &&
                      image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                      image->bytes_per_line >= area.width * 4;
    if (read) {
        const auto out = picture.pixels();
        for (int row = 0; row < area.height; ++row) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(image->data + row * image->bytes_per_line);
            std::uint32_t* to = out.data() + static_cast<std::size_t>(area.y + row) * picture.width() + area.x;
            std::transform(from, from + area.width, to, [](std::uint32_t pixel) { return pixel | 0xFF000000u; });
        }
    }
    XDestroyImage(image);
    x().FreePixmap(m_display, pixels);
    return read;
}

} // namespace platform::web
