#include "platform/web/Browser.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/ApplicationOrigin.h"
#include "platform/web/DisplayConnection.h"
#include "platform/web/DisplayWatch.h"
#include "platform/web/HeldUpWatch.h"
#include "platform/web/LifeThread.h"
#include "platform/web/MessageBudget.h"
#include "platform/web/OriginServer.h"
#include "platform/web/PrivateDisplay.h"
#include "platform/web/TargetChecks.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace platform::web {

using ecma::formatText;

namespace {
constexpr std::string_view area = "webview";

// The commands a browser of which has answered in this run: they run here, and a later browser of theirs that ends
// before answering was ended by something else (killed, or starved), not unable to start.
std::set<std::string>& answeredCommands() {
    static std::set<std::string> commands;
    return commands;
}

// The command whose browser failed to start; browsers of it are not started again.
std::optional<std::string>& failedCommand() {
    static std::optional<std::string> command;
    return command;
}

constexpr std::string_view downloadEvent = "Browser.downloadWillBegin";
constexpr std::string_view pausedEvent = "Fetch.requestPaused";
constexpr std::string_view detachedEvent = "Target.detachedFromTarget";
constexpr std::string_view castFrameEvent = "Page.screencastFrame";
// Our decisions on the requests held for our check: their answers are part of the request.
constexpr std::string_view decisionPrefix = "Fetch.";
// A browser or pipe this far behind has a page to blame, if one floods it now: well before the answer limit ends
// the browser with every page.
constexpr std::chrono::seconds blameAfter(3);
// While pages are open, and whenever a page session is silent this long, the browser is asked whether it still
// answers, at most once a while: a question it answers at once, whose wait is how far behind it is.
constexpr std::chrono::seconds probeAfter(1);
// A command unanswered this long has the browser's processes watched for a busy machine holding them up, their
// waits read this often, off the game's thread: a reading costs a look at every process.
constexpr std::chrono::milliseconds watchWaitsAfter(250);
constexpr std::chrono::milliseconds readWaitsEvery(500);
// How long a browser whose pipe closed is given to be seen to have ended.
constexpr std::chrono::milliseconds exitGrace(500);
// A limit that a reading finds reached is read again first, but not more often than this.
constexpr std::chrono::milliseconds readWaitsAgainAfter(100);

std::chrono::milliseconds& answerLimitSetting() {
    static std::chrono::milliseconds limit = std::chrono::seconds(30);
    return limit;
}
} // namespace

std::chrono::milliseconds Browser::answerLimit() {
    return answerLimitSetting();
}

void Browser::setAnswerLimit(std::chrono::milliseconds limit) {
    answerLimitSetting() = limit;
}

bool Browser::available() {
    if (failedCommand() == BrowserProcess::command()) {
        return false;
    }
    if (!BrowserProcess::findProgram()) {
        markFailed(formatText("the browser program {} was not found", ecma::inQuotes(BrowserProcess::command())));
        return false;
    }
    return true;
}

void Browser::markFailed(const std::string& reason) {
    failedCommand() = BrowserProcess::command();
    Diagnostics::write("error", formatText("no web view: {}", reason), area);
}

std::shared_ptr<Browser> Browser::start(MainLoop& loop) {
    if (!available()) {
        return nullptr;
    }
    return make(loop, prepare());
}

Browser::Parts::Parts() = default;
Browser::Parts::Parts(Parts&&) noexcept = default;
Browser::Parts& Browser::Parts::operator=(Parts&&) noexcept = default;
Browser::Parts::~Parts() = default;

Browser::Parts Browser::prepare() {
    Parts parts;
    // Without it the browser still shows every page but those of the application's origin, which are refused.
    parts.origin = OriginServer::start(net::ApplicationOrigin::host, parts.originReason);
    OriginRoute route;
    if (parts.origin) {
        route = {parts.origin->port(), parts.origin->keyDigest()};
    }
    parts.process = BrowserProcess::start(parts.reason, route);
    return parts;
}

std::shared_ptr<Browser> Browser::make(MainLoop& loop, Parts parts) {
    if (!parts.origin) {
        Diagnostics::write(
            "error", formatText("the application's files cannot be served to web views: {}", parts.originReason), area);
    }
    if (!parts.process) {
        markFailed(parts.reason);
        LifeThread::instance().release(std::move(parts.origin));
        return nullptr;
    }
    // Once for each display server program: tests try others.
    static std::optional<std::string> headlessToldFor;
    if (!parts.process->headlessBecause().empty() && headlessToldFor != PrivateDisplay::command()) {
        headlessToldFor = PrivateDisplay::command();
        Diagnostics::write("warning",
                           formatText("web pages are shown through the headless browser's screencast, at a higher "
                                      "cost: {}",
                                      parts.process->headlessBecause()),
                           area);
    }
    return std::shared_ptr<Browser>(new Browser(loop, std::move(parts.process), std::move(parts.origin)));
}

Browser::Browser(MainLoop& loop, std::unique_ptr<BrowserProcess> process, std::unique_ptr<OriginServer> origin)
    : m_loop(loop),
      m_process(std::move(process)),
      m_pid(m_process->pid()),
      m_display(m_process->display()),
      m_origin(std::move(origin)),
      m_pipe(m_process->takePipe()),
      m_frameListener(loop.addEnterFrame([this] { serve(); })),
      // A page's frames are acknowledged, and its answers read, as they come rather than at the next frame.
      m_pipeListener(loop.addReadable(
          m_pipe.fd(), [this] { serve(); }, [this] { return m_pipe.backlog(); })),
      m_displayWatch(std::make_unique<DisplayWatch>(
          loop, m_process->display(), [this] { tellEach([](Listener& listener) { listener.onDisplayChanged(); }); })),
      m_lastServe(std::chrono::steady_clock::now()),
      m_servingSince(m_lastServe),
      m_heldUpWatch(m_process->pid(), readWaitsEvery) {
    // Awaited: its answer tells that the browser is up.
    send("Browser.getVersion", nlohmann::json::object(), {}, nullptr, [](const DevToolsMessage&) {});
    // Pages come from outside: nothing of theirs is written to the player's folders.
    send("Browser.setDownloadBehavior", {{"behavior", "deny"}, {"eventsEnabled", true}});
    send("Fetch.enable", {{"patterns", nlohmann::json::array({{{"urlPattern", "*"}, {"resourceType", "Document"}}})}});
    // Nothing a page opens runs before its owner has set its checks.
    send("Target.setAutoAttach", TargetChecks::autoAttach());
}

Browser::~Browser() {
    if (!m_ended) {
        m_loop.removeEnterFrame(m_frameListener);
        m_loop.removeReadable(m_pipeListener);
    }
    m_displayWatch.reset();
    m_pipe.close();
    handOverEnd();
}

void Browser::handOverEnd() {
    if (m_process) {
        m_process->closeDisplay();
    }
    LifeThread::instance().release(std::move(m_process));
    LifeThread::instance().release(std::move(m_origin));
}

void Browser::send(std::string_view method, nlohmann::json params, const std::string& sessionId, const void* owner,
                   Answer answer) {
    if (m_ended) {
        return;
    }
    const std::int64_t id = m_nextId++;
    nlohmann::json command{{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!sessionId.empty()) {
        command["sessionId"] = sessionId;
    }
    // Texts from pages and callers may hold bytes that are not UTF-8; they travel as U+FFFD.
    if (!m_pipe.send(command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Diagnostics::write("warning", formatText("the web browser is not taking commands; {} was dropped", method),
                           area);
        return;
    }
    if (answer) {
        m_pending.emplace(
            id, Pending{owner, sessionId, std::move(answer), std::chrono::steady_clock::now(), m_heldUp.waited});
    }
    if (!sessionId.empty() && method.starts_with(decisionPrefix)) {
        m_decisions.emplace(id, sessionId);
    }
}

void Browser::forget(const void* owner) {
    std::erase_if(m_pending, [owner](const auto& entry) { return entry.second.owner == owner; });
}

void Browser::createPage(const std::string& contextId, const void* owner, Answer answer, const nlohmann::json& window) {
    m_pagesAsked.insert(contextId);
    nlohmann::json params = window;
    params["url"] = "about:blank";
    params["browserContextId"] = contextId;
    send("Target.createTarget", std::move(params), {}, owner,
         [this, contextId, answer = std::move(answer)](const DevToolsMessage& made) {
             if (DevToolsMessage::textOf(made.result, "targetId").empty()) {
                 if (const auto asked = m_pagesAsked.find(contextId); asked != m_pagesAsked.end()) {
                     m_pagesAsked.erase(asked);
                 }
             }
             answer(made);
         });
}

std::chrono::steady_clock::duration Browser::waited(const Pending& pending,
                                                    std::chrono::steady_clock::time_point now) const {
    return now - std::max(pending.sentAt, m_servingSince);
}

std::chrono::steady_clock::duration Browser::silence(const Pending& pending,
                                                     std::chrono::steady_clock::time_point now) const {
    return std::max<std::chrono::steady_clock::duration>(
        waited(pending, now) - (m_heldUp.waited - pending.heldUpAtSend), {});
}

void Browser::noteHeldUp(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::duration every) {
    // The oldest command waits longest.
    const bool waitsLong = !m_pending.empty() && now - m_pending.begin()->second.sentAt >= watchWaitsAfter;
    m_heldUpWatch.watch(waitsLong);
    if (waitsLong) {
        m_heldUp += every < readWaitsEvery ? m_heldUpWatch.takeFresh(every) : m_heldUpWatch.take();
    }
}

system::ProcessorWait::Held Browser::heldUpNow() {
    noteHeldUp(std::chrono::steady_clock::now(), readWaitsAgainAfter);
    return m_heldUp;
}

void Browser::addListener(Listener* listener) {
    if (!m_ended && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void Browser::removeListener(Listener* listener) {
    std::erase(m_listeners, listener);
}

void Browser::account(MessageBudget& budget, const std::string& contextId) {
    if (std::find(m_budgets.begin(), m_budgets.end(), &budget) == m_budgets.end()) {
        m_budgets.push_back(&budget);
    }
    m_contextBudgets[contextId] = &budget;
}

void Browser::unaccount(const MessageBudget& budget) {
    std::erase(m_budgets, &budget);
    const auto of = [&budget](const auto& entry) { return entry.second == &budget; };
    // Its sessions' answers still to come are dropped unread with the rest of its messages.
    std::erase_if(m_decisions, [&](const auto& decision) {
        const auto session = m_sessionBudgets.find(decision.second);
        return session != m_sessionBudgets.end() && session->second == &budget;
    });
    std::erase_if(m_contextBudgets, of);
    std::erase_if(m_sessionBudgets, of);
}

void Browser::serve() {
    // A listener may drop the last owner of this browser.
    const auto self = shared_from_this();
    // Silence counts only while the loop serves the browser: commands wait unsent, and answers unread, in a
    // loop left alone for a while (a paused run, a test on another loop).
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastServe > std::chrono::seconds(1)) {
        m_servingSince = now;
    }
    m_lastServe = now;
    const bool open = m_pipe.serve(
        {[this](std::string_view text) { receive(text); },
         [this](std::string_view head, std::string_view tail, std::size_t bytes) { skipped(head, tail, bytes); }});
    if (m_ended) {
        return;
    }
    std::string how;
    bool killed = false;
    const bool exited = m_process->exited(how, killed);
    // Its windows went with the display, and it may not notice before long; or it ended of it, even before it
    // answered, which is no fault of the program's.
    if (displayLost(exited || !open)) {
        finish("its private display ended", true);
        return;
    }
    // A process's pipe closes just before it can be seen to have ended: how it ended tells whether it was killed.
    if (!open && !exited && now - m_pipeClosedAt.value_or(now) < exitGrace) {
        m_pipeClosedAt = m_pipeClosedAt.value_or(now);
        return;
    }
    if (exited || !open) {
        finish(exited ? how : "it closed its pipe", m_answered || killed);
        return;
    }
    noteHeldUp(now, readWaitsEvery);
    if (!m_pipe.caughtUp()) {
        m_behindSince = m_behindSince.value_or(now);
    } else {
        m_behindSince.reset();
        // Silent: all it sent has been read.
        checkAnswers(now);
    }
    if (!m_ended && !m_budgets.empty()) {
        probe(now);
        judgeBudgets(now);
    }
}

void Browser::probe(std::chrono::steady_clock::time_point now) {
    if (m_probing || now - m_probedAt <= probeAfter) {
        return;
    }
    m_probing = true;
    m_probedAt = now;
    send("Browser.getVersion", nlohmann::json::object(), {}, nullptr,
         [this](const DevToolsMessage&) { m_probing = false; });
}

// Only the wait of a question the browser answers at once: other commands to the browser itself may take their
// time by right (a page made, a context disposed on a busy machine).
std::chrono::steady_clock::duration Browser::lateness(std::chrono::steady_clock::time_point now) const {
    std::chrono::steady_clock::duration late =
        m_behindSince ? now - std::max(*m_behindSince, m_servingSince) : std::chrono::steady_clock::duration::zero();
    if (m_probing) {
        late = std::max(late, now - std::max(m_probedAt, m_servingSince));
    }
    return late;
}

void Browser::judgeBudgets(std::chrono::steady_clock::time_point now) {
    std::vector<MessageBudget*> overrun;
    std::copy_if(m_budgets.begin(), m_budgets.end(), std::back_inserter(overrun),
                 [](const MessageBudget* budget) { return budget->exceeded(); });
    const auto limit = std::min<std::chrono::steady_clock::duration>(blameAfter, answerLimit() / 2);
    // The page that floods the browser now, if one does; a browser late for another reason closes none.
    if (overrun.empty() && lateness(now) > limit) {
        const auto heaviest = std::max_element(
            m_budgets.begin(), m_budgets.end(),
            [now](const MessageBudget* a, const MessageBudget* b) { return a->recent(now) < b->recent(now); });
        if ((*heaviest)->recent(now) >= MessageBudget::blameFloor) {
            overrun.push_back(*heaviest);
            // The browser has its time again once the page is gone.
            m_servingSince = now;
            m_behindSince.reset();
        }
    }
    for (MessageBudget* budget : overrun) {
        // An earlier one's page may have closed others.
        if (std::find(m_budgets.begin(), m_budgets.end(), budget) != m_budgets.end()) {
            unaccount(*budget);
            budget->overrun();
        }
    }
}

void Browser::checkAnswers(std::chrono::steady_clock::time_point now) {
    const auto own = std::find_if(m_pending.begin(), m_pending.end(),
                                  [](const auto& entry) { return entry.second.sessionId.empty(); });
    if (own != m_pending.end()) {
        if (silence(own->second, now) > answerLimit()) {
            noteHeldUp(now, readWaitsAgainAfter);
            if (silence(own->second, now) > answerLimit()) {
                finish(formatText("it did not answer within {} s", static_cast<double>(answerLimit().count()) / 1000),
                       m_answered);
            }
        }
        return;
    }
    // A page's silence is the page's, unless the browser is silent too.
    if (!m_pending.empty() && waited(m_pending.begin()->second, now) > probeAfter) {
        probe(now);
    }
}

void Browser::receive(std::string_view text) {
    const auto method = DevToolsMessage::leadingMethod(text);
    const std::string_view session = DevToolsMessage::trailingSession(text);
    // Pages can send a flood of events (console messages) that nobody here reads.
    if ((!decided(method, text) && !charge(session, method.value_or(std::string_view()), text.size())) ||
        (method && !anyoneTakes(*method, session))) {
        noteAnswered();
        return;
    }
    std::string reason;
    const auto message = DevToolsMessage::read(text, reason);
    if (!message) {
        Diagnostics::write("warning", formatText("a message of the web browser could not be read: {}", reason), area);
        return;
    }
    noteAnswered();
    if (message->id) {
        const auto found = m_pending.find(*message->id);
        if (found != m_pending.end()) {
            const Answer answer = std::move(found->second.answer);
            m_pending.erase(found);
            answer(*message);
        }
        return;
    }
    if (message->method == downloadEvent) {
        onDownload();
        return;
    }
    if (message->method == attachedEvent) {
        noteSession(*message);
        if (releaseOwnPage(*message)) {
            return;
        }
    }
    if (message->method == pausedEvent && message->sessionId.empty() && !refuseHeldDocument(*message)) {
        return;
    }
    if (message->method == detachedEvent) {
        const std::string detached = DevToolsMessage::textOf(message->params, "sessionId");
        if (const auto gone = m_sessionBudgets.find(detached); gone != m_sessionBudgets.end()) {
            m_sessionBudgets.erase(gone);
        }
        // A session gone answers none of our decisions still waiting.
        std::erase_if(m_decisions, [&detached](const auto& decision) { return decision.second == detached; });
        if (message->sessionId.empty()) {
            m_heldPages.erase(DevToolsMessage::textOf(message->params, "targetId"));
        }
    }
    tellListeners(*message);
}

void Browser::tellListeners(const DevToolsMessage& message) {
    tellEach([&message](Listener& listener) {
        if (listener.takesEvent(message.method, message.sessionId)) {
            listener.onBrowserEvent(message);
        }
    });
}

// A listener removed by one told before it is not told.
void Browser::tellEach(const std::function<void(Listener&)>& tell) {
    const auto listeners = m_listeners;
    for (Listener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
            tell(*listener);
        }
    }
}

// A request with a large body (a form or fetch sending a large file) comes in such a message: the request is failed,
// as the browser would hold it and its body for ever, and the whole message counted against its page.
void Browser::skipped(std::string_view head, std::string_view tail, std::size_t bytes) {
    noteAnswered();
    const auto method = DevToolsMessage::leadingMethod(head);
    const std::string session(DevToolsMessage::trailingSession(tail));
    charge(session, method.value_or(std::string_view()), bytes);
    const auto request = method == pausedEvent ? DevToolsMessage::leadingRequest(head) : std::nullopt;
    if (!request) {
        Diagnostics::write("warning",
                           formatText("a message of the web browser of {} MiB was too long and was skipped{}",
                                      bytes >> 20, method ? formatText(" ({})", *method) : std::string()),
                           area);
        return;
    }
    send("Fetch.failRequest", {{"requestId", request->requestId}, {"errorReason", "Failed"}}, session);
    DevToolsMessage told;
    told.method = tooLongEvent;
    told.sessionId = session;
    told.params = {{"url", request->url}, {"bytes", bytes}};
    tellListeners(told);
}

// The pages made by createPage are attached by their owners, who set their checks before they load anything;
// the browser holds the rest for the listeners. A page without an opener is not ours for that: a click with a
// modifier key makes one in the page's own context.
bool Browser::releaseOwnPage(const DevToolsMessage& event) {
    const auto& target = DevToolsMessage::memberOf(event.params, "targetInfo");
    if (!event.sessionId.empty() || DevToolsMessage::memberOf(event.params, "waitingForDebugger") != true ||
        DevToolsMessage::textOf(target, "type") != "page") {
        return false;
    }
    const auto asked = m_pagesAsked.find(DevToolsMessage::textOf(target, "browserContextId"));
    if (asked == m_pagesAsked.end()) {
        m_heldPages.insert(DevToolsMessage::textOf(target, "targetId"));
        return false;
    }
    m_pagesAsked.erase(asked);
    const std::string session = DevToolsMessage::textOf(event.params, "sessionId");
    send("Runtime.runIfWaitingForDebugger", nlohmann::json::object(), session);
    send("Target.detachFromTarget", {{"sessionId", session}});
    return true;
}

// A page is announced as it is made, before it asks for its first document.
bool Browser::refuseHeldDocument(const DevToolsMessage& event) {
    const std::string request = DevToolsMessage::textOf(event.params, "requestId");
    if (!m_heldPages.contains(DevToolsMessage::textOf(event.params, "frameId"))) {
        send("Fetch.continueRequest", {{"requestId", request}});
        return false;
    }
    send("Fetch.failRequest", {{"requestId", request}, {"errorReason", "Aborted"}});
    return true;
}

bool Browser::anyoneTakes(std::string_view method, std::string_view sessionId) const {
    return method == downloadEvent || method == attachedEvent || method == pausedEvent || method == detachedEvent ||
           std::any_of(m_listeners.begin(), m_listeners.end(), [method, sessionId](const Listener* listener) {
               return listener->takesEvent(method, sessionId);
           });
}

// The pictures of a shown page come at the pace their acknowledgements set, which is ours.
bool Browser::charge(std::string_view sessionId, std::string_view method, std::size_t bytes) {
    if (sessionId.empty() || method == castFrameEvent) {
        return true;
    }
    const auto found = m_sessionBudgets.find(sessionId);
    if (found == m_sessionBudgets.end()) {
        return true;
    }
    found->second->count(std::chrono::steady_clock::now(), bytes, MessageBudget::kindOf(method));
    return !found->second->exceeded();
}

bool Browser::decided(const std::optional<std::string_view>& method, std::string_view text) {
    if (method) {
        return false;
    }
    const auto id = DevToolsMessage::leadingId(text);
    return id && m_decisions.erase(*id) > 0;
}

// A target attached by a session is that session's page's; one the browser attaches, its context's page's.
void Browser::noteSession(const DevToolsMessage& event) {
    const std::string session = DevToolsMessage::textOf(event.params, "sessionId");
    MessageBudget* budget = nullptr;
    if (const auto parent = m_sessionBudgets.find(event.sessionId); parent != m_sessionBudgets.end()) {
        budget = parent->second;
    } else if (const auto context = m_contextBudgets.find(
                   DevToolsMessage::textOf(DevToolsMessage::memberOf(event.params, "targetInfo"), "browserContextId"));
               event.sessionId.empty() && context != m_contextBudgets.end()) {
        budget = context->second;
    }
    if (budget != nullptr && !session.empty()) {
        m_sessionBudgets[session] = budget;
    }
}

void Browser::onDownload() {
    if (!m_downloadLogged) {
        m_downloadLogged = true;
        Diagnostics::write("warning", "a page tried to download a file, which web views refuse", area);
    }
}

bool Browser::displayLost(bool askNow) {
    const auto display = m_display.lock();
    if (display && askNow && !display->broken()) {
        // Reading the connection is what finds the server gone.
        display->serve();
    }
    return display && display->broken();
}

void Browser::noteAnswered() {
    if (!m_answered) {
        m_answered = true;
        answeredCommands().insert(BrowserProcess::command());
    }
}

void Browser::finish(const std::string& how, bool started) {
    // Its command ran here before: whatever held this one up is no sign that browsers cannot run.
    started = started || answeredCommands().contains(BrowserProcess::command());
    m_ended = true;
    m_loop.removeEnterFrame(m_frameListener);
    m_loop.removeReadable(m_pipeListener);
    m_displayWatch.reset();
    m_pending.clear();
    m_decisions.clear();
    m_budgets.clear();
    m_contextBudgets.clear();
    m_sessionBudgets.clear();
    m_pipe.close();
    handOverEnd();
    if (started) {
        Diagnostics::write("warning", formatText("the web browser ended unexpectedly ({})", how), area);
    } else {
        markFailed(
            formatText("the browser program {} did not start ({})", ecma::inQuotes(BrowserProcess::command()), how));
    }
    auto listeners = std::exchange(m_listeners, {});
    for (Listener* listener : listeners) {
        listener->onBrowserEnded(started);
    }
}

} // namespace platform::web
