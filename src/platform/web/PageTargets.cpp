#include "platform/web/PageTargets.h"

#include "platform/Clock.h"
#include "platform/web/Browser.h"
#include "platform/web/DevToolsMessage.h"
#include "platform/web/PageRequests.h"
#include "platform/web/TargetChecks.h"

#include <algorithm>
#include <utility>

namespace platform::web {

namespace {
constexpr std::string_view navigatedEvent = "Page.frameNavigated";
constexpr std::string_view frameAttachedEvent = "Page.frameAttached";
constexpr std::string_view frameDetachedEvent = "Page.frameDetached";
} // namespace

PageTargets::PageTargets(MainLoop& loop, WindowAsked asked) : m_loop(loop), m_asked(std::move(asked)) {}

PageTargets::~PageTargets() {
    clear();
}

void PageTargets::start(std::string pageSession, std::string context) {
    m_pageSession = std::move(pageSession);
    m_context = std::move(context);
}

bool PageTargets::onEvent(Browser& browser, const DevToolsMessage& event, PageRequests& requests) {
    if (m_pageSession.empty()) {
        return false;
    }
    if (event.method == Browser::attachedEvent) {
        // A window's own frames and workers too: they run with their checks while it does, and go with it.
        const bool fromPage = event.sessionId == m_pageSession || m_sessions.contains(event.sessionId) ||
                              m_windows.contains(event.sessionId);
        // Windows and the workers that outlive a page come from the browser, in the page's own context.
        const bool fromBrowser =
            event.sessionId.empty() && DevToolsMessage::memberOf(event.params, "waitingForDebugger") == true &&
            DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "targetInfo"), "browserContextId") ==
                m_context;
        if (fromPage || fromBrowser) {
            attach(browser, event);
            return true;
        }
        return false;
    }
    if (event.method == "Target.detachedFromTarget") {
        return detach(DevToolsMessage::textOf(event.params, "sessionId"));
    }
    if (event.method == frameAttachedEvent || event.method == frameDetachedEvent) {
        return onFrame(event);
    }
    if (event.method == restartedEvent) {
        return restart(browser, event.sessionId);
    }
    if (event.method == navigatedEvent) {
        return onWindowNavigated(browser, event);
    }
    if (event.method != PageRequests::pausedEvent) {
        return false;
    }
    if (event.sessionId.empty()) {
        // A window's document, which the browser has refused already.
        const std::string targetId = DevToolsMessage::textOf(event.params, "frameId");
        const auto window = std::find_if(m_windows.begin(), m_windows.end(),
                                         [&](const auto& entry) { return entry.second.targetId == targetId; });
        if (window == m_windows.end()) {
            return false;
        }
        const std::string session = window->first;
        leave(browser, session, requestedUrl(event));
        return true;
    }
    if (m_windows.contains(event.sessionId)) {
        onWindowPaused(browser, event.sessionId, event, requests);
        return true;
    }
    if (m_sessions.contains(event.sessionId)) {
        requests.decide(browser, event.sessionId, event.params);
        return true;
    }
    return false;
}

bool PageTargets::follows(std::string_view method, std::string_view session) const {
    const std::string key(session);
    return (method == restartedEvent && m_sessions.contains(key)) ||
           (method == navigatedEvent && m_windows.contains(key)) ||
           ((method == frameAttachedEvent || method == frameDetachedEvent) &&
            (m_sessions.contains(key) || m_windows.contains(key)));
}

bool PageTargets::overBounds() const {
    const auto workers = std::count_if(m_sessions.begin(), m_sessions.end(),
                                       [](const auto& entry) { return entry.second == TargetChecks::Kind::worker; });
    return static_cast<std::size_t>(workers) > maxWorkers || m_frames.size() > maxFrames;
}

// A frame drawn by another process stays when its parent's document hands it over (swap), and goes with the
// session of the process that drew it.
bool PageTargets::onFrame(const DevToolsMessage& event) {
    if (event.sessionId != m_pageSession && !m_sessions.contains(event.sessionId) &&
        !m_windows.contains(event.sessionId)) {
        return false;
    }
    const std::string frame = DevToolsMessage::textOf(event.params, "frameId");
    if (event.method == frameAttachedEvent) {
        m_frames.emplace(frame, event.sessionId);
    } else if (DevToolsMessage::textOf(event.params, "reason") != "swap") {
        m_frames.erase(frame);
    }
    return true;
}

bool PageTargets::detach(const std::string& session) {
    std::erase_if(m_frames, [&session](const auto& entry) { return entry.second == session; });
    if (const auto window = m_windows.find(session); window != m_windows.end()) {
        m_loop.cancel(window->second.closing);
        m_windows.erase(window);
        return true;
    }
    return m_sessions.erase(session) > 0;
}

void PageTargets::attach(Browser& browser, const DevToolsMessage& event) {
    const std::string session = DevToolsMessage::textOf(event.params, "sessionId");
    const auto& target = DevToolsMessage::memberOf(event.params, "targetInfo");
    if (session.empty()) {
        return;
    }
    // A page the page's own session attaches is no window: one it prepares ahead, which it would show itself.
    const bool window = event.sessionId.empty() && DevToolsMessage::textOf(target, "type") == "page";
    const TargetChecks::Kind kind = window ? TargetChecks::Kind::window : TargetChecks::kindOf(target);
    TargetChecks::give(browser, session, kind);
    if (!window) {
        m_sessions.emplace(session, kind);
        return;
    }
    const std::string targetId = DevToolsMessage::textOf(target, "targetId");
    const auto closing =
        m_loop.postAt(Clock::current().getTimer() + windowGraceMs, [this, session, running = browser.weak_from_this()] {
            if (auto owner = running.lock()) {
                closeWindow(*owner, session);
            }
        });
    m_windows.emplace(session, Window{targetId, closing});
}

// A service worker restarted keeps its session, and its new global waits for its checks.
bool PageTargets::restart(Browser& browser, const std::string& session) {
    const auto target = m_sessions.find(session);
    if (target == m_sessions.end()) {
        return false;
    }
    TargetChecks::giveAgain(browser, session, target->second);
    return true;
}

// A document the window's own check never saw (a service worker served it) has come: the window goes at once, and
// its address is handed on as the others are.
bool PageTargets::onWindowNavigated(Browser& browser, const DevToolsMessage& event) {
    const auto window = m_windows.find(event.sessionId);
    if (window == m_windows.end()) {
        return false;
    }
    const auto& frame = DevToolsMessage::memberOf(event.params, "frame");
    const std::string url = DevToolsMessage::textOf(frame, "url");
    if (frame.contains("parentId") || url.empty() || url.starts_with("about:")) {
        return true;
    }
    leave(browser, event.sessionId, url);
    return true;
}

// The window's first document is where it was meant to go; the documents of its frames are requests as any.
void PageTargets::onWindowPaused(Browser& browser, const std::string& session, const DevToolsMessage& event,
                                 PageRequests& requests) {
    const auto window = m_windows.find(session);
    if (DevToolsMessage::textOf(event.params, "resourceType") != "Document" ||
        DevToolsMessage::textOf(event.params, "frameId") != window->second.targetId) {
        requests.decide(browser, session, event.params);
        return;
    }
    browser.send("Fetch.failRequest",
                 {{"requestId", DevToolsMessage::textOf(event.params, "requestId")}, {"errorReason", "Aborted"}},
                 session);
    leave(browser, session, requestedUrl(event));
}

std::string PageTargets::requestedUrl(const DevToolsMessage& event) {
    return DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "request"), "url");
}

void PageTargets::leave(Browser& browser, const std::string& session, const std::string& url) {
    closeWindow(browser, session);
    // The page may be told to go elsewhere; the handler may end it.
    const WindowAsked asked = m_asked;
    asked(url);
}

void PageTargets::closeWindow(Browser& browser, const std::string& session) {
    const auto window = m_windows.find(session);
    if (window == m_windows.end()) {
        return;
    }
    m_loop.cancel(window->second.closing);
    browser.send("Target.closeTarget", {{"targetId", window->second.targetId}});
    m_windows.erase(window);
}

void PageTargets::clear() {
    for (const auto& [session, window] : m_windows) {
        m_loop.cancel(window.closing);
    }
    m_windows.clear();
    m_sessions.clear();
    m_frames.clear();
    m_pageSession.clear();
    m_context.clear();
}

} // namespace platform::web
