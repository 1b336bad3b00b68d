#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::web {

// Watches that a page's session answers: it is asked a trivial question whenever the last was answered, at most
// once a second (the page's own commands may wait longer by right: a slow server's page). A page whose script never
// lets go (a loop, at any point of its life) leaves it unanswered: past the limit, it is said to be silent, once.
// The limit counts the page's own time, not the pipe's, which a page flooding it with messages holds up for every
// answer: while a question waits, the browser itself is asked, one question at a time. It answers in the order it
// was asked, so its first answer tells that the page has the question, and one asked the limit after that, that
// the page has left it unanswered all that time. Nor does the limit count the time a busy machine held the
// browser's processes up (Browser::heldUp), as far as other processes explain it: a page that spins has had the limit
// of processor time, whatever else runs, but for what its own workers took from it. A browser that answers nothing
// blames no page.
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
    using Clock = std::chrono::steady_clock;

    void check();
    void ask(Browser& browser, Clock::time_point now);
    void askBrowser(Browser& browser);
    void onBrowserAnswer(std::uint64_t question);
    // Whether the page has had the waiting question the limit, but for the time the browser was held up meanwhile.
    bool limitReached(Browser& browser, Clock::time_point now) const;

    MainLoop& m_loop;
    std::function<void()> m_silent;
    std::weak_ptr<Browser> m_browser;
    std::string m_sessionId;
    std::optional<MainLoop::ListenerId> m_frameListener;
    // The questions asked, and whether the last one waits.
    std::uint64_t m_questions = 0;
    bool m_waiting = false;
    Clock::time_point m_askedAt;
    // Whether the browser has a question of ours to answer.
    bool m_browserAsked = false;
    // When the browser's answer told that the page has the waiting question, and how long the browser had been
    // held up by then.
    std::optional<Clock::time_point> m_pageHasItSince;
    Clock::duration m_heldUpThen{};
};

} // namespace platform::web
