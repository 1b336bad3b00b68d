#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Fwd.h"
#include "platform/web/TargetChecks.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// What a page makes besides its own document, each held by the browser before it runs until its checks are
// set (TargetChecks): frames drawn by other processes and workers of every kind have their requests checked as the
// page's own (PageRequests) and the channels that check cannot see taken away (PageGuard), and so do theirs in turn,
// a window's own among them. A service worker the browser stops and runs again keeps its session, and gets its
// checks again before its new global runs. A window the page opens is never shown: it is let go with the same
// checks only until it asks for its first document, which it is refused (by the browser, as the window's own check
// never sees the first one of a page a modified click opened); the window is closed then, or after a moment when it
// asks for none, and the address is handed on. Its documents are asked of the network, never of a service worker;
// one that came otherwise all the same has the window closed as it arrives, its address handed on alike (unless it
// came before the window's page events were on: a modified click's page loads at once). A window
// opened by a window goes the same way, and the frames and workers of a window go with it. What the page holds at
// once is bounded, as an honest page needs far less: its workers running (each a thread of the browser's, which a
// page could keep busy by the hundred) and its frames, of every document of its own and of its frames and windows.
class PageTargets {
public:
    // The event of a service worker that was stopped and runs again, in the session it had.
    static constexpr std::string_view restartedEvent = "Inspector.targetReloadedAfterCrash";
    // How long a window that asks for no document may stay.
    static constexpr double windowGraceMs = 2000;
    // The workers and frames a page may hold at once.
    static constexpr std::size_t maxWorkers = 32;
    static constexpr std::size_t maxFrames = 128;

    using WindowAsked = std::function<void(const std::string& url)>;

    PageTargets(MainLoop& loop, WindowAsked asked);
    ~PageTargets();
    PageTargets(const PageTargets&) = delete;
    PageTargets& operator=(const PageTargets&) = delete;

    // The page's own session and browser context, from which its targets come.
    void start(std::string pageSession, std::string context);
    // Handles the event when it concerns a target of the page, and tells whether it did; the page's requests decide
    // on its targets' requests.
    bool onEvent(Browser& browser, const DevToolsMessage& event, PageRequests& requests);
    // Whether it follows an event of this kind from that session, beside those every view takes.
    [[nodiscard]] bool follows(std::string_view method, std::string_view session) const;
    // Whether the page holds more workers or frames than it may.
    [[nodiscard]] bool overBounds() const;
    // Forgets them all; their browser context closes them.
    void clear();

private:
    void attach(Browser& browser, const DevToolsMessage& event);
    bool restart(Browser& browser, const std::string& session);
    // Notes a frame attached or detached in a document of a session of the page's; false for other sessions.
    bool onFrame(const DevToolsMessage& event);
    // Forgets a session gone, and the frames it told of.
    bool detach(const std::string& session);
    bool onWindowNavigated(Browser& browser, const DevToolsMessage& event);
    // A request held at a window's own session.
    void onWindowPaused(Browser& browser, const std::string& session, const DevToolsMessage& event,
                        PageRequests& requests);
    static std::string requestedUrl(const DevToolsMessage& event);
    // Closes the window and hands on the address of the document it asked for.
    void leave(Browser& browser, const std::string& session, const std::string& url);
    void closeWindow(Browser& browser, const std::string& session);

    MainLoop& m_loop;
    WindowAsked m_asked;
    std::string m_pageSession;
    std::string m_context;
    // The targets checked, by session, with their kind.
    std::map<std::string, TargetChecks::Kind> m_sessions;
    // Windows by session: their target and the timer that closes them.
    struct Window {
        std::string targetId;
        MainLoop::TimerId closing;
    };
    std::map<std::string, Window> m_windows;
    // The frames held, by id, with the session that told of them.
    std::map<std::string, std::string> m_frames;
};

} // namespace platform::web
