#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <memory>
#include <optional>

namespace platform::web {

// Wakes the loop's wait for its next frame (MainLoop::waitForFrame) when a window followed on a browser's private
// display changes, so that a page's new picture is shown by the frame right after it came. Served as the display's
// socket becomes readable; let go once the connection is broken.
class DisplayWatch {
public:
    // Watches nothing when there is no display.
    DisplayWatch(MainLoop& loop, std::weak_ptr<DisplayConnection> display);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    void serve();
    void unwatch();

    MainLoop& m_loop;
    std::weak_ptr<DisplayConnection> m_display;
    std::optional<MainLoop::ListenerId> m_listener;
};

} // namespace platform::web
