/*
 * Drives a StageWebView over fake pages and checks the events it sends and the calls its page
 * receives. The fixture's listeners write each event as a line into `events`, while the tests play
 * the browser's part through webViews.page(). Refusals and whatever the page reports wait until
 * loop.runFrame(), so several tests check that nothing has come before they run the frame. The
 * view has its page from the start, before an address is loaded.
 */
#include "platform/media/StageWebView.h"

#include "platform/Folders.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/LocationChangeEvent.h"
#include "support/FakeWebViews.h"
#include "support/RecordingDiagnostics.h"
#include "support/ScopedStage.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {
namespace {

using events::ErrorEvent;
using events::Event;
using events::LocationChangeEvent;
using web::WebViewClient;

// A view over the fake pages, with every event it sends written down as "type location-or-text".
class StageWebViewTest : public ::testing::Test {
protected:
    StageWebViewTest() {
        for (auto type : {Event::COMPLETE, LocationChangeEvent::LOCATION_CHANGE, LocationChangeEvent::LOCATION_CHANGING,
                          ErrorEvent::ERROR}) {
            view->addEventListener(type, [this](Event& event) { record(event); });
        }
    }

    // A location event is written with its address, an error with its text and id, as in "error
    // some text 1", and other events by type alone. While `cancelNext` is set, each cancelable
    // location event is prevented; the flag does not reset itself, so a test has to turn it off.
    void record(Event& event) {
        std::string entry = event.type();
        if (auto* change = dynamic_cast<LocationChangeEvent*>(&event)) {
            entry += " " + change->location();
            if (change->cancelable() && cancelNext) {
                change->preventDefault();
            }
        } else if (auto* error = dynamic_cast<ErrorEvent*>(&event)) {
            entry += " " + error->text() + " " + std::to_string(error->errorID());
        }
        events.push_back(entry);
    }

    // The loop and the fake pages come before the view because it is made on the one and takes its
    // page from the other; they also outlive it.
    MainLoop loop;
    testsupport::FakeWebViews webViews;
    std::unique_ptr<StageWebView> view = std::make_unique<StageWebView>(loop);
    std::vector<std::string> events;
    bool cancelNext = false;
};

// Schemes match in either case. A page address reaches the page unchanged, with "HTTP" and "%20"
// as written. Of a javascript address the part after the colon is run, and its "%25" is not
// decoded to "%".
TEST_F(StageWebViewTest, PageAddressesLoadAndJavascriptAddressesRunTheirCodeAsItStands) {
    view->loadURL("https://example.test/a.html?x=%20");
    view->loadURL("HTTP://example.test/b.html");
    view->loadURL("file:///tmp/c.html");
    view->loadURL("about:blank");
    view->loadURL("javascript:Echo(\"100%25 \\\"sure\\\"\")");
    view->loadURL("JavaScript:f()");
    auto& page = webViews.page();
    EXPECT_EQ(page.loaded, (std::vector<std::string>{"https://example.test/a.html?x=%20", "HTTP://example.test/b.html",
                                                     "file:///tmp/c.html", "about:blank"}));
    EXPECT_EQ(page.evaluated, (std::vector<std::string>{"Echo(\"100%25 \\\"sure\\\"\")", "f()"}));
}

TEST_F(StageWebViewTest, OtherAddressesAreRefusedWithAnErrorAndALineNamingTheScheme) {
    // In place before the addresses are loaded, so that no warning is missed.
    testsupport::RecordingDiagnostics diagnostics;
    for (const char* url : {"data:text/html,hi", "chrome://settings", "mailto:someone", "ftp://host/secret-token"}) {
        view->loadURL(url);
    }
    EXPECT_TRUE(webViews.page().loaded.empty());
    // A refusal is not sent from inside loadURL; the listeners hear of it with the next frame.
    EXPECT_TRUE(events.empty());
    loop.runFrame();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "error the address is not opened " + std::to_string(WebViewClient::addressRefused));
    EXPECT_EQ(diagnostics.count("warning", "a web view does not open addresses of the scheme \"ftp\""), 1u);
    // The warning names the scheme alone, so whatever else the address carries stays out of the
    // log.
    EXPECT_EQ(diagnostics.count("warning", "secret-token"), 0u);
}

// A page shipped with the game is named by its path in the application folder, like every asset, and shown at the
// application's origin.
TEST_F(StageWebViewTest, ARelativeAddressOpensTheApplicationsFileWithItsQueryAndNothingOutsideTheFolder) {
    testsupport::TempHome home;
    std::filesystem::create_directories(home.home() / "pages");
    std::ofstream(home.home() / "pages" / "a page.html") << "<p>hi</p>";
    Folders::setApplication(home.home());
    testsupport::RecordingDiagnostics diagnostics;
    view->loadURL("pages/a page.html?name=x&run=1#top");
    view->loadURL("../pages/a page.html");
    view->loadURL("/etc/passwd");
    // Without an application folder, even the path that opened a moment ago is refused.
    Folders::setApplication({});
    view->loadURL("pages/a page.html");
    // Only the path is encoded: its space becomes "%20", while the query and the fragment pass as
    // written.
    EXPECT_EQ(webViews.page().loaded,
              (std::vector<std::string>{"https://application.invalid/pages/a%20page.html?name=x&run=1#top"}));
    loop.runFrame();
    const std::string refused = "error the address is not opened " + std::to_string(WebViewClient::addressRefused);
    // One error for each refused call: the parent folder, the absolute path and the missing
    // folder. The page that opened adds none.
    EXPECT_EQ(events, (std::vector<std::string>{refused, refused, refused}));
    EXPECT_EQ(diagnostics.count("warning",
                                "a web view does not open that relative address: path refused: parent "
                                "folder in path"),
              1u);
    EXPECT_EQ(diagnostics.count("warning",
                                "a web view does not open that relative address: path refused: absolute "
                                "path"),
              1u);
    EXPECT_EQ(diagnostics.count("warning",
                                "a web view does not open that relative address: no application folder "
                                "for a relative address"),
              1u);
}

TEST_F(StageWebViewTest, WhatThePageTellsComesInTheGapBetweenFrames) {
    view->loadURL("https://example.test/a.html");
    auto& page = webViews.page();
    page.arrive("https://example.test/a.html");
    page.complete();
    page.fail("the page could not be loaded: net::ERR_FAILED");
    EXPECT_TRUE(events.empty());
    // The location changes together with its event, not at the moment the page arrives.
    EXPECT_EQ(view->location(), "");
    loop.runFrame();
    // The three reports keep the order in which the page made them.
    EXPECT_EQ(events, (std::vector<std::string>{"locationChange https://example.test/a.html", "complete",
                                                "error the page could not be loaded: net::ERR_FAILED 1"}));
    EXPECT_EQ(view->location(), "https://example.test/a.html");
}

TEST_F(StageWebViewTest, ANavigationOfThePageGoesAheadUnlessAListenerPreventsIt) {
    view->loadURL("https://example.test/a.html");
    auto& page = webViews.page();
    page.navigateItself("https://example.test/a.html?SomeKeywordCallback&success=true&data=%7B%7D");
    // Set after the navigation began but before the frame: what counts is the listener's answer
    // when the event is delivered.
    cancelNext = true;
    loop.runFrame();
    EXPECT_TRUE(page.proceeded.empty());

    page.navigateItself("https://example.test/next.html");
    cancelNext = false;
    loop.runFrame();
    // The prevented address is not made up for later; only the second one goes ahead.
    EXPECT_EQ(page.proceeded, std::vector<std::string>{"https://example.test/next.html"});
    EXPECT_EQ(events, (std::vector<std::string>{
                          "locationChanging https://example.test/a.html?SomeKeywordCallback&success=true&data=%7B%7D",
                          "locationChanging https://example.test/next.html"}));
}

TEST_F(StageWebViewTest, AListenerMayDisposeOrDestroyTheViewWhileItHearsANavigation) {
    view->loadURL("https://example.test/a.html");
    webViews.page().navigateItself("https://example.test/next.html");
    // The view is destroyed in the middle of its own dispatch, so nothing after the listener's
    // return may touch it, not even to let the navigation go ahead.
    view->addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event&) { view.reset(); });
    loop.runFrame();
    EXPECT_TRUE(webViews.pages().empty());
}

TEST_F(StageWebViewTest, DisposeEndsThePageAndEverythingStillOnItsWay) {
    view->loadURL("https://example.test/a.html");
    webViews.page().complete();
    // The page's complete report is already waiting here and must be dropped with the page.
    view->dispose();
    EXPECT_TRUE(webViews.pages().empty());
    EXPECT_EQ(view->backend(), nullptr);
    // Loading after dispose does nothing: no event follows, not even an error.
    view->loadURL("https://example.test/b.html");
    loop.runFrame();
    EXPECT_TRUE(events.empty());
}

TEST_F(StageWebViewTest, ThePageIsPlacedAtTheViewPortWhileTheViewIsOnAStage) {
    testsupport::ScopedStage stage(800, 600);
    auto& page = webViews.page();
    view->setViewPort(geom::Rectangle(10, 20, 300, 200));
    // A port alone does not show the page; it gets its area when the view comes onto a stage.
    EXPECT_EQ(page.area, std::nullopt);
    view->setStage(&*stage);
    EXPECT_EQ(view->stage(), &*stage);
    EXPECT_EQ(page.area, geom::Rectangle(10, 20, 300, 200));
    // A negative side or NaN is ignored and the last port stays, whereas 0 by 0 is a valid port
    // that takes the page off the screen.
    view->setViewPort(geom::Rectangle(0, 0, -1, 5));
    view->setViewPort(geom::Rectangle(0, 0, std::nan(""), 5));
    EXPECT_EQ(view->viewPort(), geom::Rectangle(10, 20, 300, 200));
    view->setViewPort(geom::Rectangle(0, 0, 0, 0));
    EXPECT_EQ(page.area, std::nullopt);
    view->setViewPort(geom::Rectangle(0, 0, 800, 600));
    // The stage goes before the view, which must drop its pointer by itself; setting null
    // afterwards changes nothing.
    stage.reset();
    EXPECT_EQ(view->stage(), nullptr);
    view->setStage(nullptr);
    EXPECT_EQ(page.area, std::nullopt);
}

TEST_F(StageWebViewTest, IsSupportedAsksThePagesProvider) {
    EXPECT_TRUE(StageWebView::isSupported());
    // The provider is asked anew on each call, so the change shows at once.
    webViews.supported = false;
    EXPECT_FALSE(StageWebView::isSupported());
}

} // namespace
} // namespace platform::media
