#pragma once

#include "platform/display/Fwd.h"
#include "platform/web/Fwd.h"

#include <sys/types.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

struct _XDisplay;

namespace platform::web {

// Our connection to a browser's private display, over which its pages' windows are found, sized and read. Every
// window there is drawn into a picture of its own in the server (composite, redirected by hand), never onto the
// screen, so that windows that lie over each other or past the screen's edge are whole; the parts of a window
// that changed are told (damage) and read through memory shared with the server. The display's pointer stays
// in the corner of the screen, where no window of the browser's lies, so that the browser hears of no pointer
// but the one sent to its pages. Errors about windows gone meanwhile are ignored; once the server is gone the
// connection is broken, and nothing more is asked of it.
class DisplayConnection {
public:
    // An X resource's id: a window, or the following of its changes.
    using Id = unsigned long;
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Null, with the reason, when the display cannot be reached or lacks what reading it takes.
    static std::unique_ptr<DisplayConnection> open(const PrivateDisplay& display, std::string& reason);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    [[nodiscard]] bool broken() const { return m_broken; }
    // Told by Xlib that the server is gone: nothing more is asked of the connection.
    void lose();
    // The top-level window whose corner lies at (x, y) and whose size is `size`, the one on top when there are
    // several; 0 when there is none.
    Id windowAt(int x, int y, std::pair<int, int> size);
    void resize(Id window, std::pair<int, int> size);
    // The window's size now; none when it is gone.
    std::optional<std::pair<int, int>> size(Id window);
    // Follows the changes of the window's pixels from now on; 0 when it cannot.
    Id follow(Id window);
    void unfollow(Id changes);
    // The connection's socket, readable when the server tells of something: serve() then.
    [[nodiscard]] int descriptor() const;
    // Whether events read from the socket already wait to be served.
    [[nodiscard]] bool eventsWaiting() const;
    // Takes the events the server sent; true when one tells of a change of a window followed, the first since
    // that window's changes were last taken.
    bool serve();
    // The bounds of what changed since the last call; none when nothing did.
    std::optional<Area> changed(Id changes);
    // Copies the window's pixels in `area` into the same place of `picture`, opaque; false when they cannot be
    // read (the window is gone or smaller).
    bool read(Id window, const Area& area, display::BitmapData& picture);

private:
    struct Shared;
    DisplayConnection(_XDisplay* display, int changeEvent);

    bool prepareShared(std::size_t bytes);

    _XDisplay* m_display;
    // A copy of our program made by fork() shares the connection's socket and leaves it alone.
    pid_t m_owner;
    int m_changeEvent;
    bool m_broken = false;
    Id m_region = 0;
    std::set<Id> m_changed;
    std::unique_ptr<Shared> m_shared;
};

} // namespace platform::web
