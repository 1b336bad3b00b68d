#pragma once

#include "platform/MainLoop.h"
#include "platform/web/Browser.h"
#include "platform/web/HeldInput.h"
#include "platform/web/MessageBudget.h"
#include "platform/web/PageDialogs.h"
#include "platform/web/PageMemory.h"
#include "platform/web/PagePointer.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageScreencast.h"
#include "platform/web/PageSizing.h"
#include "platform/web/PageTargets.h"
#include "platform/web/PageWatch.h"
#include "platform/web/RefusalLog.h"
#include "platform/web/WebViewBackend.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// A web view's page in the real browser: each opening has a browser of its own, started with the first address
// and ended as it closes, so that what its processes hold is the page's alone (PageMemory) and a page that takes
// its browser down takes no other page with it. It is opened with the first address and laid out at the size of the
// view's place. Before its first document it installs a script that holds back every navigation the page starts itself
// (links, forms sent with GET, location changes) and reports it through a binding, so that the view can let it go ahead
// or not, and has the browser hold back every request of the page until it passes the check of addresses
// (PageRequests). While the view is placed on the stage, each document of the page is shown once it has drawn (read
// from its window, PageWindow, or cast by a headless browser, PageScreencast), so that the view shows the page's
// pictures and never a blank one; the previous document's stays until then. The opening's browser context holds its
// pages, which close with it: what the page opens is checked or refused (PageTargets), a window's address offered as a
// navigation of the page's own, and a page that stops answering (PageWatch) or makes the browser send more than it can
// take (MessageBudget) is closed alone, and so is one that holds more workers, frames (PageTargets) or memory
// (PageMemory) than it may. Its dialogs go to the view to be shown, or are answered unseen (PageDialogs); the watch
// pauses while one waits. A page that asks to close itself (PageClosing) is closed, and so is one that crashed; each
// such end, and a page the browser closed, is a page lost with a line naming it. A page lost is opened again by the
// next address. A page whose browser ended (it crashed, was killed, or lost its private display) is no fault of its
// own: it is opened again at its address in a new browser, with a line, as long as browsers may still be started
// and it has not taken a few down already. The back key goes no further back than the first page the view gave, and
// the page's own steps back neither: the browser is told to forget the blank page it made the page with, and a page
// that steps back to it before that is closed as lost.
class BrowserPage : public WebViewBackend, private Browser::Listener {
public:
    BrowserPage(WebViewClient& client, MainLoop& loop);
    ~BrowserPage() override;
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    void load(const std::string& url) override;
    void evaluate(const std::string& code) override;
    void proceed(const std::string& url) override;
    void place(const std::optional<geom::Rectangle>& stageArea) override;
    std::shared_ptr<const display::BitmapData> picture() override;
    void pointer(const Pointer& event) override;
    void key(const Key& event) override;
    void locate(const std::string& elementId, LocateDone done) override;
    void capture(CaptureDone done) override;
    void answer(bool accepted, const std::string& text) override;

    // The browser the page is in; null before the first address and once the page was lost.
    [[nodiscard]] const std::shared_ptr<Browser>& browser() const { return m_browser; }

private:
    enum class State { closed, opening, open };
    struct Step {
        bool navigate; // otherwise code to run
        std::string text;
    };
    // What one opening of the page knows, from its first address until it closes.
    struct Opening {
        // Answers to an earlier opening find it expired.
        std::shared_ptr<const bool> token = std::make_shared<const bool>(true);
        State state = State::closed;
        std::string contextId;
        std::string targetId;
        std::string sessionId;
        std::vector<Step> waiting;
        // The last address navigated to.
        std::string asked;
        // The document shown is the browser's error page for an address that could not be loaded.
        bool errorPage = false;
        // The script world of the top document, the one whose reports count.
        std::optional<std::int64_t> topContext;
        // The documents of the page's top frame, counted, and the last of them known to have drawn.
        std::uint64_t documents = 0;
        std::uint64_t drawn = 0;
        // The last of them the view was told shows (WebViewClient::pageShown), and the last that loaded.
        std::uint64_t shown = 0;
        std::uint64_t loaded = 0;
        // The document whose cast the browser refused once.
        std::uint64_t castRefused = 0;
        // The history entry of the first page the view gave, once known: the back key goes no further.
        std::optional<std::int64_t> firstEntry;
        bool firstEntryAsked = false;
        // A document other than the blank page the browser made the page with has come; that page lies behind
        // it until the history has been let go of it, which is asked once at a time; the view asked for a blank.
        bool arrived = false;
        bool blankBehind = true;
        bool blankForgetting = false;
        bool blankAsked = false;
        PagePointer pointer;
        HeldInput held;
    };

    // Starts the page's browser; begin() goes on once it has started.
    void open();
    void begin(std::shared_ptr<Browser> browser);
    void createTarget();
    void attach(const std::string& targetId);
    void prepare();
    void opened();
    void perform(const Step& step);
    void navigate(const std::string& url);
    // Goes `step` entries back (negative) or forward in the page's history, when it has them.
    void goThroughHistory(int step);
    void learnFirstEntry();
    void forgetBlank();
    // The lowest index of the history the view may go to.
    [[nodiscard]] std::int64_t lowestEntry(const nlohmann::json& entries, std::int64_t current) const;
    void sizePage();
    // The player's input and the game's look-ups wait while the page's window shows more than its document.
    [[nodiscard]] bool holdsInput() const;
    bool takesNow(const HeldInput::Entry& entry);
    void releaseInput();
    void sendPointer(const Pointer& event);
    void sendKey(const Key& event);
    void find(const std::string& elementId, LocateDone done);
    void awaitDrawn();
    // A document whose content event is late may have drawn all the same: it is asked whether it has.
    void awaitDrawnLate();
    // The view is told that the page's document shows, once a document.
    void tellShown();
    // A document drawn whose load does not come (a frame's document left open, a request that never ends) shows
    // all the same a while later.
    void awaitLoad();
    // Casts the page while it is placed and its document has drawn.
    void castPage();
    void onCastRefused(const std::string& error);
    bool takesEvent(std::string_view method, std::string_view sessionId) const override;
    void onBrowserEvent(const DevToolsMessage& event) override;
    void onBrowserEnded(bool started) override;
    void onDisplayChanged() override;
    void onPageEvent(const DevToolsMessage& event);
    void onFrameNavigated(const nlohmann::json& frame, bool restored);
    void onContextCreated(const nlohmann::json& context);
    void onWindow(const std::string& url);
    void onBinding(const nlohmann::json& params);
    void onNavigation(const std::string& destination);
    // The page asked for one of the browser's own surfaces (PageSurfaces), which it was refused.
    void onSurfaceAsked(std::string_view payload);
    void onFrameNavigationAsked(const nlohmann::json& params);
    void onDialog(const nlohmann::json& params);
    // The dialog that waited is gone unanswered.
    void dialogGone();
    void giveUp();
    void onOverrun();
    void onMemoryOver();
    // Closes the page with a line that names it and says what `happened` to it; the view hears `text`.
    void end(const std::string& happened, const std::string& text);
    void lose(const std::string& text);
    void clearPicture();
    void close();

    WebViewClient& m_client;
    MainLoop& m_loop;
    std::shared_ptr<Browser> m_browser;
    // Started afresh whenever the page closes.
    Opening m_opening;
    // The page's pictures: read from its window where the browser has a display, its screencast where it is headless.
    std::unique_ptr<PageWindow> m_window;
    PageScreencast m_screencast;
    PageSizing m_sizing;
    RefusalLog m_refusals;
    PageRequests m_requests;
    PageTargets m_targets;
    PageWatch m_watch;
    PageMemory m_memory;
    MessageBudget m_budget;
    PageDialogs m_dialogs;
    std::optional<MainLoop::TimerId> m_castRetry;
    std::optional<MainLoop::TimerId> m_drawnLate;
    std::optional<MainLoop::TimerId> m_loadLate;
    // The browser being started for the page, off the loop's thread, while it is.
    std::unique_ptr<BrowserStart> m_start;
    // The page's opening again in a new browser, once the one it was in ended.
    std::optional<MainLoop::TimerId> m_reopening;
    // How often the page's browser ended under it. A page that keeps taking its browser down is closed: it is
    // opened again in a new one this many times, each counted for the page alone.
    static constexpr int restartLimit = 3;
    int m_browserEnds = 0;
    std::string m_location;
    std::optional<geom::Rectangle> m_area;
};

} // namespace platform::web
