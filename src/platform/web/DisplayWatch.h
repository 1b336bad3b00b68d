#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::web {

// Tells `changed` when a window followed on a browser's private display changes, as it does, between the loop's
// frames, so that a page's new picture can be read and shown by the frame right after it came. Served as the
// display's socket becomes readable; let go once the connection is broken.
class DisplayWatch {
public:
    // Watches nothing when there is no display.
    DisplayWatch(MainLoop& loop, std::weak_ptr<DisplayConnection> display, std::function<void()> changed);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    void serve();
    void unwatch();

    MainLoop& m_loop;
    std::weak_ptr<DisplayConnection> m_display;
    std::function<void()> m_changed;
    std::optional<MainLoop::ListenerId> m_listener;
};

} // namespace platform::web
