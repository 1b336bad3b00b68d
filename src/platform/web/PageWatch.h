#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {

// Watches that a page's session answers: it is asked a trivial question whenever the last was answered, at most
// once a second (the page's own commands may wait longer by right: a slow server's page). A page whose script never
// lets go (a loop, at any point of its life) leaves it unanswered: past the limit, while the browser itself still
// answers, the page is said to be silent, once.
class PageWatch {
public:
    // How long a page may leave a question unanswered; runs that cannot wait so long (tests) set a shorter one.
    static std::chrono::milliseconds limit();
    static void setLimit(std::chrono::milliseconds limit);

    PageWatch(MainLoop& loop, std::function<void()> silent);
    ~PageWatch();
    PageWatch(const PageWatch&) = delete;
    PageWatch& operator=(const PageWatch&) = delete;

    void watch(const std::shared_ptr<Browser>& browser, std::string sessionId);
    void stop();

private:
    void check();

    MainLoop& m_loop;
    std::function<void()> m_silent;
    std::weak_ptr<Browser> m_browser;
    std::string m_sessionId;
    std::optional<MainLoop::ListenerId> m_frameListener;
    std::chrono::steady_clock::time_point m_askedAt;
};

} // namespace platform::web
