#pragma once

#include "platform/FileDescriptor.h"
#include "platform/MainLoop.h"
#include "platform/web/Browser.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::web {

// A browser started for a page without holding the loop up: its display, profile, origin server and process are
// made on the life thread, and the browser is made of them on the loop's thread and handed to `done` (null when
// browsers cannot run here or it did not start, said in a line). Gone before that, it hands nothing, and what was
// made ends on the life thread.
class BrowserStart {
public:
    using Done = std::function<void(std::shared_ptr<Browser>)>;

    BrowserStart(MainLoop& loop, Done done);
    ~BrowserStart();
    BrowserStart(const BrowserStart&) = delete;
    BrowserStart& operator=(const BrowserStart&) = delete;

private:
    // What the life thread hands back, and how it wakes the loop.
    struct Handover {
        std::mutex mutex;
        std::optional<Browser::Parts> parts;
        bool abandoned = false;
        FileDescriptor wake;
    };

    void collect();
    void stopWatching();

    MainLoop& m_loop;
    Done m_done;
    bool m_available = true;
    std::shared_ptr<Handover> m_handover = std::make_shared<Handover>();
    std::optional<MainLoop::ListenerId> m_frameListener;
    std::optional<MainLoop::ListenerId> m_wakeListener;
};

} // namespace platform::web
