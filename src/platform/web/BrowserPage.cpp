#include "platform/web/BrowserPage.h"

#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/ecma/Utf8.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/utils/Base64.h"
#include "platform/web/BrowserStart.h"
#include "platform/web/PageClosing.h"
#include "platform/web/PageDrawn.h"
#include "platform/web/PageGuard.h"
#include "platform/web/PageNavigation.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageSurfaces.h"
#include "platform/web/PageWebGL.h"
#include "platform/web/PageWindow.h"
#include "platform/web/TargetChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace platform::web {

using ecma::formatText;

namespace {
constexpr std::string_view area = "webview";
constexpr std::string_view blankPage = "about:blank";
// How long a refused cast waits before it asks again: long enough for a navigation under way to commit.
constexpr double castRetryMs = 250;
// How long a document may be without its content event (a script it waits on that never comes, a document left open)
// before it is asked whether it has drawn all the same, as a browser shows what a page has drawn while it loads.
constexpr double drawnLateMs = 2000;
// How long a document drawn may be without its load event before it counts as shown all the same, with a line.
constexpr double loadLateMs = 10000;

// All the page follows of its own session; the rest (console messages above all) is dropped unread.
constexpr std::string_view pageEvents[] = {
    "Runtime.executionContextCreated",
    "Runtime.bindingCalled",
    "Inspector.targetCrashed",
    "Page.loadEventFired",
    "Page.domContentEventFired",
    "Page.frameNavigated",
    "Page.navigatedWithinDocument",
    "Page.screencastFrame",
    "Page.javascriptDialogOpening",
    "Page.fileChooserOpened",
    "Page.frameRequestedNavigation",
    "Page.javascriptDialogClosed",
    "Page.frameResized",
    PagePointer::interceptedEvent,
    "Page.frameAttached",
    "Page.frameDetached",
};

// Of the other sessions, the page's frames, windows and workers, what PageTargets follows of any of them.
constexpr std::string_view targetEvents[] = {
    Browser::attachedEvent,
    "Target.detachedFromTarget",
    PageRequests::pausedEvent,
};

// The middle of the element of the id, in the page's own pixels, brought into view first; null when no
// element of the id is drawn. Measured once the page has drawn the element in view, as a player sees it before
// pressing it (the browser drops input given to a page that has not drawn yet), or after a while without frames.
std::string middleOf(std::string_view elementId) {
    return formatText(R"js((() => {{
  const id = {};
  document.getElementById(id)?.scrollIntoView({{block: 'center', inline: 'center'}});
  const measure = () => {{
    const element = document.getElementById(id);
    const box = element ? element.getBoundingClientRect() : null;
    return box && box.width > 0 && box.height > 0 ? [box.left + box.width / 2, box.top + box.height / 2] : null;
  }};
  return new Promise((resolve) => {{
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(measure())));
    setTimeout(() => resolve(measure()), 2000);
  }});
}})())js",
                      ecma::jsStringLiteral(elementId));
}

std::string textOf(const nlohmann::json& object, std::string_view key) {
    return DevToolsMessage::textOf(object, key);
}

const nlohmann::json& memberOf(const nlohmann::json& object, std::string_view key) {
    return DevToolsMessage::memberOf(object, key);
}

long whole(double value) {
    return static_cast<long>(std::lround(value));
}

} // namespace

BrowserPage::BrowserPage(WebViewClient& client, MainLoop& loop)
    : m_client(client),
      m_loop(loop),
      m_requests(m_refusals),
      m_targets(loop, [this](const std::string& url) { onWindow(url); }),
      m_watch(loop, [this] { giveUp(); }),
      m_memory(loop, [this] { onMemoryOver(); }),
      m_budget([this] { onOverrun(); }),
      m_dialogs(client, [this](bool accepted, const std::string& text) {
          m_browser->send("Page.handleJavaScriptDialog", {{"accept", accepted}, {"promptText", text}},
                          m_opening.sessionId);
      }) {}

BrowserPage::~BrowserPage() {
    close();
}

void BrowserPage::load(const std::string& url) {
    // A page lost and given a new address is a new page, with a budget of its own.
    if (m_opening.state == State::closed && !m_reopening) {
        m_browserEnds = 0;
    }
    // A service of this machine that the page's browser context was not made to reach needs a context made for it.
    if (m_requests.allow(url) && m_opening.state != State::closed) {
        auto waiting = std::move(m_opening.waiting);
        close();
        m_opening.waiting = std::move(waiting);
    }
    if (m_opening.state == State::open) {
        navigate(url);
        return;
    }
    m_opening.waiting.push_back({true, url});
    if (m_opening.state == State::closed) {
        open();
    }
}

void BrowserPage::evaluate(const std::string& code) {
    // Without a page there is nothing to run it in.
    if (m_opening.state == State::open) {
        perform({false, code});
    } else if (m_opening.state == State::opening) {
        m_opening.waiting.push_back({false, code});
    }
}

void BrowserPage::proceed(const std::string& url) {
    if (m_opening.state != State::open) {
        return;
    }
    const net::AddressVerdict verdict = net::AddressPolicy::judge(net::AddressUse::followed, url, m_location);
    if (verdict.refusal) {
        // Only the scheme: addresses may carry secrets.
        Diagnostics::write("warning",
                           formatText("a page asked to open an address of the scheme {}, which a web view does not "
                                      "open",
                                      ecma::inQuotes(verdict.scheme)),
                           area);
        m_client.failed("the address is not opened", WebViewClient::addressRefused);
        return;
    }
    navigate(url);
}

void BrowserPage::place(const std::optional<geom::Rectangle>& stageArea) {
    m_area = stageArea;
    if (!m_area || m_area->isEmpty()) {
        clearPicture();
    }
    if (m_opening.state == State::open) {
        sizePage();
        castPage();
    }
}

std::shared_ptr<const display::BitmapData> BrowserPage::picture() {
    if (m_window) {
        return m_window->picture();
    }
    return m_browser ? m_screencast.picture(*m_browser, m_opening.sessionId, m_sizing) : nullptr;
}

void BrowserPage::answer(bool accepted, const std::string& text) {
    if (m_opening.state == State::open && m_dialogs.waiting()) {
        m_dialogs.answer(accepted, text);
        m_watch.watch(m_browser, m_opening.sessionId);
    }
}

// The page's script waits while the player reads: it is not watched meanwhile. A dialog asked while the document
// loads shows over what the view shows, and the document counts as shown with it: its load, even its drawing, waits
// for the player's answer.
void BrowserPage::onDialog(const nlohmann::json& params) {
    if (m_window) {
        m_window->dialogOpened();
    }
    const std::string page = textOf(params, "url").empty() ? m_location : textOf(params, "url");
    m_dialogs.open(params, m_area && !m_area->isEmpty(), page);
    if (!m_dialogs.waiting()) {
        return;
    }
    m_watch.stop();
    if (m_opening.documents > 0 && m_opening.shown != m_opening.documents) {
        Diagnostics::write(
            "info",
            formatText("the page {} asked for a dialog while it loaded: it shows with the dialog over it",
                       ecma::inQuotes(net::maskedAddress(page))),
            area);
        tellShown();
    }
}

void BrowserPage::dialogGone() {
    if (m_dialogs.waiting()) {
        m_dialogs.closed();
        if (m_opening.state == State::open) {
            m_watch.watch(m_browser, m_opening.sessionId);
        }
    }
}

bool BrowserPage::holdsInput() const {
    return m_window && (m_window->unfit() || !m_opening.held.empty());
}

// Posted, as it may close the page.
void BrowserPage::releaseInput() {
    m_loop.post([this, opening = std::weak_ptr<const bool>(m_opening.token)] {
        if (opening.expired() || m_opening.state != State::open || !m_window || m_window->unfit()) {
            return;
        }
        for (auto& entry : m_opening.held.take()) {
            if (opening.expired() || m_opening.state != State::open) {
                return;
            }
            if (auto* locate = std::get_if<HeldInput::Locate>(&entry)) {
                find(locate->elementId, std::move(locate->done));
            } else if (const auto* key = std::get_if<Key>(&entry)) {
                sendKey(*key);
            } else {
                sendPointer(std::get<Pointer>(entry));
            }
        }
    });
}

void BrowserPage::onDisplayChanged() {
    if (m_window) {
        m_window->changed();
    }
}

// False when the page is not open, or holds the input until its window fits again.
bool BrowserPage::takesNow(const HeldInput::Entry& entry) {
    if (m_opening.state != State::open) {
        return false;
    }
    if (holdsInput()) {
        m_opening.held.hold(entry);
        return false;
    }
    return true;
}

void BrowserPage::pointer(const Pointer& event) {
    if (takesNow(event)) {
        sendPointer(event);
    }
}

void BrowserPage::sendPointer(const Pointer& event) {
    m_opening.pointer.send(*m_browser, m_opening.sessionId, event);
}

void BrowserPage::key(const Key& event) {
    if (takesNow(event)) {
        sendKey(event);
    }
}

void BrowserPage::sendKey(const Key& event) {
    if (m_opening.pointer.takesKey(*m_browser, m_opening.sessionId, event)) {
        return;
    }
    // The browser's keys for back and forward, which only a window of its own would heed: whatever the page does
    // with them, the player can go back to the page that opened another.
    if (event.type == Key::Type::down && event.modifiers == alt &&
        (event.key == "ArrowLeft" || event.key == "ArrowRight")) {
        goThroughHistory(event.key == "ArrowLeft" ? -1 : 1);
    }
    if (event.type == Key::Type::characters) {
        // One character an event, as typed: the browser cuts a longer text.
        for (std::size_t at = 0; at < event.text.size();) {
            // A byte that starts no character goes alone.
            const std::size_t length =
                std::max<std::size_t>(1, ecma::utf8SequenceLength(static_cast<unsigned char>(event.text[at])));
            const std::string character = event.text.substr(at, length);
            at += length;
            m_browser->send("Input.dispatchKeyEvent",
                            {{"type", "char"},
                             {"text", character},
                             {"unmodifiedText", character},
                             {"key", character},
                             {"modifiers", event.modifiers}},
                            m_opening.sessionId);
        }
        return;
    }
    // A key that types goes down with its text, as the browser then also presses it (keypress).
    const std::string_view type = event.type == Key::Type::up ? "keyUp" : event.text.empty() ? "rawKeyDown" : "keyDown";
    nlohmann::json params{{"type", type},
                          {"key", event.key},
                          {"code", event.code},
                          {"windowsVirtualKeyCode", event.keyCode},
                          {"modifiers", event.modifiers},
                          {"autoRepeat", event.repeat}};
    if (!event.text.empty()) {
        params["text"] = event.text;
        params["unmodifiedText"] = event.text;
    }
    m_browser->send("Input.dispatchKeyEvent", std::move(params), m_opening.sessionId);
}

void BrowserPage::locate(const std::string& elementId, LocateDone done) {
    if (m_opening.state != State::open) {
        done(std::nullopt, "no page is open");
        return;
    }
    if (holdsInput()) {
        m_opening.held.hold(HeldInput::Locate{elementId, std::move(done)});
        return;
    }
    find(elementId, std::move(done));
}

void BrowserPage::find(const std::string& elementId, LocateDone done) {
    m_browser->send(
        "Runtime.evaluate", {{"expression", middleOf(elementId)}, {"awaitPromise", true}, {"returnByValue", true}},
        m_opening.sessionId, this, [elementId, done](const DevToolsMessage& answer) {
            const auto& middle = memberOf(memberOf(answer.result, "result"), "value");
            if (!middle.is_array() || middle.size() != 2 || !middle[0].is_number() || !middle[1].is_number()) {
                done(std::nullopt, formatText("the page shows no element {}", ecma::inQuotes(elementId)));
                return;
            }
            done(geom::Point(middle[0].get<double>(), middle[1].get<double>()), "");
        });
}

void BrowserPage::capture(CaptureDone done) {
    if (m_opening.state != State::open) {
        done({}, "no page is open");
        return;
    }
    m_sizing.capture(*m_browser, m_opening.sessionId, this, [done](const DevToolsMessage& answer) {
        if (answer.error) {
            done({}, *answer.error);
        } else if (auto png = utils::Base64::decode(textOf(answer.result, "data"))) {
            done(std::move(*png), "");
        } else {
            done({}, "the browser's picture could not be read");
        }
    });
}

void BrowserPage::open() {
    m_opening.state = State::opening;
    m_start =
        std::make_unique<BrowserStart>(m_loop, [this](std::shared_ptr<Browser> browser) { begin(std::move(browser)); });
}

void BrowserPage::begin(std::shared_ptr<Browser> browser) {
    m_start.reset();
    m_browser = std::move(browser);
    if (!m_browser) {
        m_opening = {};
        m_client.failed("no web browser could be started", WebViewClient::pageLost);
        return;
    }
    if (const auto display = m_browser->display(); !display.expired()) {
        m_window = std::make_unique<PageWindow>(display, m_loop, [this] { releaseInput(); });
    }
    m_browser->addListener(this);
    // Answered even after this page closed, so that a context the browser made too late is closed again.
    m_browser->send("Target.createBrowserContext", m_requests.contextSettings(), {}, nullptr,
                    [this, opening = std::weak_ptr<const bool>(m_opening.token),
                     browser = std::weak_ptr<Browser>(m_browser)](const DevToolsMessage& answer) {
                        const std::string contextId = textOf(answer.result, "browserContextId");
                        if (opening.expired()) {
                            if (auto running = browser.lock(); running && !contextId.empty()) {
                                running->send("Target.disposeBrowserContext", {{"browserContextId", contextId}});
                            }
                        } else if (contextId.empty()) {
                            lose("the web browser did not open a page");
                        } else {
                            m_opening.contextId = contextId;
                            m_browser->account(m_budget, contextId);
                            createTarget();
                        }
                    });
}

void BrowserPage::createTarget() {
    m_browser->createPage(
        m_opening.contextId, this,
        [this](const DevToolsMessage& answer) {
            const std::string targetId = textOf(answer.result, "targetId");
            if (targetId.empty()) {
                lose("the web browser did not open a page");
            } else {
                attach(targetId);
            }
        },
        m_window ? m_window->placement() : nlohmann::json::object());
}

void BrowserPage::attach(const std::string& targetId) {
    m_opening.targetId = targetId;
    m_browser->send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, {}, this,
                    [this](const DevToolsMessage& answer) {
                        m_opening.sessionId = textOf(answer.result, "sessionId");
                        if (m_opening.sessionId.empty()) {
                            lose("the web browser did not open a page");
                        } else {
                            m_targets.start(m_opening.sessionId, m_opening.contextId);
                            if (m_window) {
                                m_window->open(*m_browser, m_opening.targetId, m_opening.sessionId);
                            }
                            prepare();
                        }
                    });
}

// Everything is in place before the first address is sent, or the browser may load it first.
void BrowserPage::prepare() {
    TargetChecks::give(*m_browser, m_opening.sessionId, TargetChecks::Kind::page, this,
                       [this](const std::optional<std::string>& failure) {
                           if (failure) {
                               lose(formatText("the web browser did not prepare the page: {}", *failure));
                           } else {
                               opened();
                           }
                       });
    m_browser->send(PagePointer::interceptCommand, {{"enabled", true}}, m_opening.sessionId);
}

// The page is laid out at the size of the view's place, as it is shown.
void BrowserPage::sizePage() {
    if (!m_area || m_area->isEmpty()) {
        return;
    }
    // A window lays its page out at its own size, which no emulated size may hide: only then does the page's
    // viewport tell whether the browser drew anything else in it.
    if (m_window) {
        m_window->resize({whole(m_area->width), whole(m_area->height)});
    } else {
        m_sizing.size(*m_browser, m_opening.sessionId, whole(m_area->width), whole(m_area->height));
    }
}

// The view port the view has now, which may have changed while the page was prepared, goes before the first
// address: the page opens at its size.
void BrowserPage::opened() {
    m_opening.state = State::open;
    // Not before: until its first address the page runs no script of its own, and a busy browser may take its
    // time to prepare it.
    m_watch.watch(m_browser, m_opening.sessionId);
    m_memory.watch(m_browser);
    sizePage();
    const auto waiting = std::exchange(m_opening.waiting, {});
    for (const Step& step : waiting) {
        perform(step);
    }
}

void BrowserPage::perform(const Step& step) {
    if (step.navigate) {
        navigate(step.text);
        return;
    }
    m_browser->send(
        "Runtime.evaluate", {{"expression", step.text}}, m_opening.sessionId, this, [](const DevToolsMessage& answer) {
            const auto& details = memberOf(answer.result, "exceptionDetails");
            if (!details.is_object()) {
                return;
            }
            // Only the kind: the message may quote the call's arguments, which can be secrets.
            const std::string kind = textOf(memberOf(details, "exception"), "className");
            Diagnostics::write("warning", formatText("a page call failed with {}", kind.empty() ? "an error" : kind),
                               area);
        });
}

void BrowserPage::navigate(const std::string& url) {
    m_refusals.setPage(url);
    m_opening.asked = url;
    m_opening.blankAsked = url == blankPage;
    m_browser->send("Page.navigate", {{"url", url}}, m_opening.sessionId, this, [this](const DevToolsMessage& answer) {
        const std::string failure = answer.error ? *answer.error : textOf(answer.result, "errorText");
        // An aborted load was replaced by another one.
        if (!failure.empty() && failure != "net::ERR_ABORTED") {
            m_client.failed(formatText("the page could not be loaded: {}", failure), WebViewClient::loadFailed);
        }
    });
}

void BrowserPage::goThroughHistory(int step) {
    m_browser->send(
        "Page.getNavigationHistory", nlohmann::json::object(), m_opening.sessionId, this,
        [this, step](const DevToolsMessage& answer) {
            const auto& entries = memberOf(answer.result, "entries");
            const auto current = DevToolsMessage::integerOf(answer.result, "currentIndex");
            if (!entries.is_array() || !current) {
                return;
            }
            const std::int64_t wanted = *current + step;
            if (wanted < lowestEntry(entries, *current) || wanted >= static_cast<std::int64_t>(entries.size())) {
                return;
            }
            if (const auto entry = DevToolsMessage::integerOf(entries[static_cast<std::size_t>(wanted)], "id")) {
                m_browser->send("Page.navigateToHistoryEntry", {{"entryId", *entry}}, m_opening.sessionId);
            }
        });
}

// The entry the page stands on once the first document of the view's has its content, before which lies only the
// blank page the page was made with. Asked while a document commits, the browser may not answer: the next
// document's content asks again.
void BrowserPage::learnFirstEntry() {
    m_opening.firstEntryAsked = true;
    m_browser->send("Page.getNavigationHistory", nlohmann::json::object(), m_opening.sessionId, this,
                    [this](const DevToolsMessage& answer) {
                        const auto& entries = memberOf(answer.result, "entries");
                        const auto current = DevToolsMessage::integerOf(answer.result, "currentIndex");
                        if (entries.is_array() && current && *current >= 0 &&
                            *current < static_cast<std::int64_t>(entries.size())) {
                            m_opening.firstEntry =
                                DevToolsMessage::integerOf(entries[static_cast<std::size_t>(*current)], "id");
                        }
                        m_opening.firstEntryAsked = m_opening.firstEntry.has_value();
                    });
}

// The blank page the browser made the page with lies behind the view's first document, the page's own steps back
// would show it: the history is let go of all but the document the page stands on, once it has one. Asked while a
// document commits, the browser refuses: the next document, or this one's content, asks again.
void BrowserPage::forgetBlank() {
    if (!m_opening.arrived || !m_opening.blankBehind || m_opening.blankForgetting) {
        return;
    }
    m_opening.blankForgetting = true;
    m_browser->send("Page.resetNavigationHistory", nlohmann::json::object(), m_opening.sessionId, this,
                    [this](const DevToolsMessage& answer) {
                        m_opening.blankForgetting = false;
                        m_opening.blankBehind = m_opening.blankBehind && answer.error.has_value();
                    });
}

// Until the first page's entry is known, none behind the current one; once the browser has let it go from its
// history (which it keeps short), every entry it still has.
std::int64_t BrowserPage::lowestEntry(const nlohmann::json& entries, std::int64_t current) const {
    if (!m_opening.firstEntry) {
        return current;
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (DevToolsMessage::integerOf(entries[index], "id") == m_opening.firstEntry) {
            return static_cast<std::int64_t>(index);
        }
    }
    return 0;
}

// A document lost before it drew (it was replaced) leaves the promise unanswered or failed, and the next one
// asks again.
void BrowserPage::awaitDrawn() {
    PageDrawn::ask(*m_browser, m_opening.sessionId, this, [this, document = m_opening.documents](bool drawn) {
        if (drawn && document == m_opening.documents) {
            m_opening.drawn = document;
            awaitLoad();
            castPage();
        }
    });
}

void BrowserPage::awaitDrawnLate() {
    if (m_drawnLate) {
        m_loop.cancel(*m_drawnLate);
    }
    m_drawnLate = m_loop.postAt(Clock::current().getTimer() + drawnLateMs, [this, document = m_opening.documents] {
        m_drawnLate.reset();
        if (document == m_opening.documents && m_opening.drawn != document && !m_opening.errorPage) {
            awaitDrawn();
        }
    });
}

void BrowserPage::tellShown() {
    if (m_opening.documents > 0 && m_opening.shown != m_opening.documents) {
        m_opening.shown = m_opening.documents;
        m_client.pageShown();
    }
}

void BrowserPage::awaitLoad() {
    if (m_opening.loaded == m_opening.documents || m_opening.shown == m_opening.documents) {
        return;
    }
    if (m_loadLate) {
        m_loop.cancel(*m_loadLate);
    }
    m_loadLate = m_loop.postAt(Clock::current().getTimer() + loadLateMs, [this, document = m_opening.documents] {
        m_loadLate.reset();
        if (document == m_opening.documents && m_opening.shown != document) {
            Diagnostics::write(
                "info",
                formatText("the page {} has drawn but not finished loading in {} s: it is shown as it is",
                           ecma::inQuotes(net::maskedAddress(m_location)), loadLateMs / 1000),
                area);
            tellShown();
        }
    });
}

void BrowserPage::castPage() {
    const bool placed = m_area && !m_area->isEmpty();
    const bool drawn = m_opening.documents > 0 && m_opening.drawn == m_opening.documents && !m_opening.errorPage;
    if (m_window) {
        m_window->show(placed && drawn);
        return;
    }
    m_screencast.cast(*m_browser, m_opening.sessionId,
                      placed && drawn ? std::optional(PageScreencast::Size(whole(m_area->width), whole(m_area->height)))
                                      : std::nullopt,
                      [this](const std::string& error) { onCastRefused(error); });
}

// The browser refuses to cast a document it is already replacing, whose successor is cast once drawn: a
// refused document is asked again a moment later, unless replaced by then, and only a second refusal of the
// same document is a fault.
void BrowserPage::onCastRefused(const std::string& error) {
    if (m_opening.castRefused == m_opening.documents) {
        Diagnostics::write("warning", formatText("a page cannot be shown: {}", error), area);
        return;
    }
    m_opening.castRefused = m_opening.documents;
    if (m_castRetry) {
        m_loop.cancel(*m_castRetry);
    }
    m_castRetry = m_loop.postAt(Clock::current().getTimer() + castRetryMs, [this, document = m_opening.documents] {
        m_castRetry.reset();
        if (document == m_opening.documents) {
            castPage();
        }
    });
}

bool BrowserPage::takesEvent(std::string_view method, std::string_view sessionId) const {
    if (method == Browser::tooLongEvent) {
        // Its own session's, or one of its frames' and workers'.
        return (!sessionId.empty() && sessionId == m_opening.sessionId) ||
               m_targets.follows("Page.frameAttached", sessionId);
    }
    if (std::find(std::begin(targetEvents), std::end(targetEvents), method) != std::end(targetEvents)) {
        return true;
    }
    if (!sessionId.empty() && sessionId == m_opening.sessionId) {
        return std::find(std::begin(pageEvents), std::end(pageEvents), method) != std::end(pageEvents);
    }
    return m_targets.follows(method, sessionId);
}

void BrowserPage::onBrowserEvent(const DevToolsMessage& event) {
    if (event.method == Browser::tooLongEvent) {
        m_requests.tooLong(event.params);
        return;
    }
    if (m_targets.onEvent(*m_browser, event, m_requests)) {
        if (m_targets.overBounds()) {
            onOverrun();
        }
        return;
    }
    if (event.sessionId.empty()) {
        if (event.method == "Target.detachedFromTarget" && !m_opening.sessionId.empty() &&
            textOf(event.params, "sessionId") == m_opening.sessionId) {
            end("was closed by the browser", "the page was closed");
        }
        return;
    }
    if (event.sessionId != m_opening.sessionId) {
        return;
    }
    if (event.method == PageRequests::pausedEvent) {
        // Whatever the page's state: a request held back waits until it is told.
        m_requests.decide(*m_browser, m_opening.sessionId, event.params);
    } else if (event.method == "Page.javascriptDialogOpening") {
        onDialog(event.params);
    } else if (event.method == "Page.javascriptDialogClosed") {
        dialogGone();
        if (m_window) {
            m_window->dialogClosed();
        }
    } else if (event.method == "Runtime.executionContextCreated") {
        onContextCreated(memberOf(event.params, "context"));
    } else if (event.method == "Page.frameResized") {
        if (m_window) {
            m_window->viewportChanged();
        }
    } else if (event.method == "Inspector.targetCrashed") {
        end("crashed and was closed", "the page crashed");
    } else if (m_opening.state == State::open) {
        onPageEvent(event);
    }
}

// The documents before the page opened are none of the view's.
void BrowserPage::onPageEvent(const DevToolsMessage& event) {
    if (event.method == "Page.screencastFrame") {
        m_screencast.onFrame(*m_browser, m_opening.sessionId, event.params);
    } else if (event.method == PagePointer::interceptedEvent) {
        m_opening.pointer.onDragIntercepted(*m_browser, m_opening.sessionId, event.params);
    } else if (event.method == "Page.loadEventFired") {
        if (!m_opening.errorPage) {
            m_opening.loaded = m_opening.documents;
            tellShown();
            m_client.pageLoaded();
        }
    } else if (event.method == "Page.domContentEventFired") {
        if (!m_opening.firstEntryAsked) {
            learnFirstEntry();
        }
        forgetBlank();
        if (!m_opening.errorPage) {
            awaitDrawn();
        }
    } else if (event.method == "Page.frameNavigated") {
        onFrameNavigated(memberOf(event.params, "frame"), textOf(event.params, "type") == "BackForwardCacheRestore");
    } else if (event.method == "Page.navigatedWithinDocument") {
        if (textOf(event.params, "frameId") == m_opening.targetId) {
            m_location = textOf(event.params, "url");
            m_client.locationChanged(m_location);
        }
    } else if (event.method == "Runtime.bindingCalled") {
        onBinding(event.params);
    } else if (event.method == "Page.fileChooserOpened") {
        onSurfaceAsked(PageSurfaces::fileChooser);
    } else if (event.method == "Page.frameRequestedNavigation") {
        onFrameNavigationAsked(event.params);
    }
}

// A frame sent to an address of a scheme of its own asks for another program; the top document's navigations are
// refused before the browser sees them.
void BrowserPage::onFrameNavigationAsked(const nlohmann::json& params) {
    if (textOf(params, "frameId") != m_opening.targetId &&
        net::AddressPolicy::judge(net::AddressUse::request, textOf(params, "url"), m_location).kind ==
            net::AddressKind::other) {
        onSurfaceAsked(PageSurfaces::otherProgram);
    }
}

// Only the top document's own world speaks for the page: frames inside it may not move it, nor close it. Any
// document of the page's may tell that the page floods its history, or what it was refused of WebGL.
void BrowserPage::onBinding(const nlohmann::json& params) {
    const std::string name = textOf(params, "name");
    if (name == PageGuard::binding) {
        onOverrun();
        return;
    }
    if (name == PageWebGL::binding) {
        if (const auto line = PageWebGL::line(textOf(params, "payload"), net::maskedAddress(m_location))) {
            m_refusals.refused(*line);
        }
        return;
    }
    if (name == PageSurfaces::binding) {
        onSurfaceAsked(textOf(params, "payload"));
        return;
    }
    if (!m_opening.topContext || DevToolsMessage::integerOf(params, "executionContextId") != m_opening.topContext) {
        return;
    }
    if (name == PageNavigation::binding) {
        onNavigation(textOf(params, "payload"));
    } else if (name == PageClosing::binding) {
        end("asked to close itself and was closed", "the page closed itself");
    }
}

// A page's repeats of one address past their allowance were dropped by the page's script, which says so once.
void BrowserPage::onNavigation(const std::string& destination) {
    if (!destination.empty()) {
        m_client.locationChanging(destination);
        return;
    }
    m_refusals.refused(
        formatText("the page {} asks to go to one address more often than a page needs: the repeats "
                   "are dropped",
                   ecma::inQuotes(net::maskedAddress(m_location))));
}

// A new document is not cast before it has drawn; the browser's error page never is, and takes the picture
// of the document before it away. A document the browser kept and shows again (going back or forward) has no
// content event to wait for: it is asked at once whether it has drawn.
void BrowserPage::onFrameNavigated(const nlohmann::json& frame, bool restored) {
    if (!frame.is_object() || frame.contains("parentId")) {
        return;
    }
    const bool asked = std::exchange(m_opening.blankAsked, false);
    const bool blank = textOf(frame, "url") == blankPage && memberOf(frame, "unreachableUrl").is_null();
    if (blank && !asked && m_opening.arrived && m_opening.blankBehind) {
        end("went back past the first page it was given and was closed", "the page went back past its first page");
        return;
    }
    m_opening.arrived = m_opening.arrived || !blank || asked;
    forgetBlank();
    ++m_opening.documents;
    m_opening.errorPage = !memberOf(frame, "unreachableUrl").is_null();
    if (m_opening.errorPage) {
        clearPicture();
    } else {
        m_location = textOf(frame, "url") + textOf(frame, "urlFragment");
        m_refusals.setPage(m_location);
        m_client.locationChanged(m_location);
    }
    castPage();
    if (restored && !m_opening.errorPage) {
        // Loaded and counted before; it has no load of its own to wait for.
        m_opening.loaded = m_opening.documents;
        m_opening.shown = m_opening.documents;
        awaitDrawn();
    } else if (!m_opening.errorPage) {
        awaitDrawnLate();
    }
}

// Told by any document of the page: the words come from our list, never from the page.
void BrowserPage::onSurfaceAsked(std::string_view payload) {
    if (const auto asked = PageSurfaces::described(payload)) {
        m_refusals.refused(formatText("the page {} asked for {}, which is refused",
                                      ecma::inQuotes(net::maskedAddress(m_location)), *asked));
    }
}

void BrowserPage::onContextCreated(const nlohmann::json& context) {
    const auto& details = memberOf(context, "auxData");
    if (textOf(details, "frameId") == m_opening.targetId && memberOf(details, "isDefault") == true) {
        m_opening.topContext = DevToolsMessage::integerOf(context, "id");
    }
}

// No fault of the page's: it is opened again in a new browser at the address it showed, or with what it was
// waiting to be given, unless browsers cannot run here any more.
void BrowserPage::onBrowserEnded(bool started) {
    std::vector<Step> again;
    if (m_opening.state == State::opening) {
        again = m_opening.waiting;
    } else if (!m_location.empty()) {
        again.push_back({true, m_location});
    } else if (!m_opening.asked.empty()) {
        // Its first document had not come yet.
        again.push_back({true, m_opening.asked});
    }
    if (!started || again.empty() || !Browser::available()) {
        lose(started ? "the web browser ended" : "the web browser did not start");
        return;
    }
    const std::string shown = again.front().navigate ? again.front().text : m_location;
    if (++m_browserEnds > restartLimit) {
        Diagnostics::write("error",
                           formatText("the web browser of the page {} ended unexpectedly {} times; the page is closed",
                                      ecma::inQuotes(net::maskedAddress(shown)), m_browserEnds),
                           area);
        lose("the web browser keeps ending");
        return;
    }
    Diagnostics::write(
        "warning",
        formatText("the page {} is opened again in a new web browser", ecma::inQuotes(net::maskedAddress(shown))),
        area);
    close();
    // Once the browser that ended has told all its pages.
    m_reopening = m_loop.postAt(Clock::current().getTimer(), [this, again = std::move(again)] {
        m_reopening.reset();
        if (m_opening.state == State::closed) {
            m_opening.waiting = again;
            open();
        }
    });
}

// A window is not shown beside the page: its address is offered as the page's own navigation, as far as it may
// be followed.
void BrowserPage::onWindow(const std::string& url) {
    const auto refused = net::AddressPolicy::judge(net::AddressUse::window, url, m_location).refusal;
    if (refused) {
        m_refusals.refused(formatText("a page opened a window at {}, which is refused ({})",
                                      ecma::inQuotes(net::maskedAddress(url)), *refused));
    } else if (m_opening.state == State::open) {
        m_client.locationChanging(url);
    }
}

void BrowserPage::giveUp() {
    Diagnostics::write("warning",
                       formatText("the page {} did not answer within {} s and was closed",
                                  ecma::inQuotes(net::maskedAddress(m_location)),
                                  static_cast<double>(PageWatch::limit().count()) / 1000),
                       area);
    lose("the page stopped answering");
}

void BrowserPage::onOverrun() {
    end("made the web browser send more than it can take and was closed", "the page flooded the web browser");
}

void BrowserPage::onMemoryOver() {
    end(formatText("held more than {} MiB of memory and was closed", PageMemory::limit() >> 20),
        "the page held too much memory");
}

void BrowserPage::end(const std::string& happened, const std::string& text) {
    Diagnostics::write("warning",
                       formatText("the page {} {}", ecma::inQuotes(net::maskedAddress(m_location)), happened), area);
    lose(text);
}

void BrowserPage::clearPicture() {
    m_screencast.clear();
    if (m_window) {
        m_window->clear();
    }
}

void BrowserPage::lose(const std::string& text) {
    close();
    m_client.failed(text, WebViewClient::pageLost);
}

void BrowserPage::close() {
    m_start.reset();
    for (auto* timer : {&m_castRetry, &m_reopening, &m_drawnLate, &m_loadLate}) {
        if (*timer) {
            m_loop.cancel(**timer);
            timer->reset();
        }
    }
    m_watch.stop();
    m_memory.stop();
    m_dialogs.closed();
    m_targets.clear();
    m_refusals.close();
    if (m_browser) {
        // Its pages, windows and workers go with it.
        if (!m_opening.contextId.empty()) {
            m_browser->send("Target.disposeBrowserContext", {{"browserContextId", m_opening.contextId}});
        }
        m_browser->removeListener(this);
        m_browser->unaccount(m_budget);
        m_browser->forget(this);
        m_browser->forget(&m_screencast);
        m_browser->forget(m_window.get());
        m_browser.reset();
    }
    m_screencast = {};
    m_window.reset();
    m_sizing = {};
    m_budget.reset();
    auto held = std::move(m_opening.held);
    m_opening = {};
    held.drop();
}

} // namespace platform::web
