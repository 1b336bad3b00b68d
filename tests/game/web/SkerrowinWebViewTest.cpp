/*
 * Checks the web view through which game and web pages talk. A shown page pauses the game's
 * systems, and the page speaks by navigating to addresses whose query holds a keyword, such as
 * closeview with result data or a request for the location. The fixture plays the page, and the
 * close callback's arguments are collected for comparison. Pauses are counted across views, so the
 * systems run again only when the last page has gone. The beacon name bridge is checked by itself
 * at the end.
 */
#include "game/web/SkerrowinWebView.h"

#include "game/util/GPS.h"
#include "game/web/AneBridge.h"
#include "game/web/SystemsPause.h"
#include "platform/sensors/Geolocation.h"
#include "platform/sensors/LocationFix.h"
#include "platform/sensors/ScriptedLocation.h"
#include "support/WebPageFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {
namespace {

// A pair splits at "=", a key without one gets an empty value, and a repeated key keeps its last
// value. Plus signs become spaces, and a broken escape such as %zz stays as it is.
TEST(SkerrowinWebViewResultTest, TheCloseDataIsReadAsDecodedPairs) {
    using Result = SkerrowinWebView::Result;
    const struct {
        const char* data;
        Result expected;
    } cases[] = {
        {"success=true&score=2", {{"success", "true"}, {"score", "2"}}},
        {"a+b=c%26d", {{"a b", "c&d"}}},
        {"flag", {{"flag", ""}}},
        {"", {}},
        {"a=1=2&a=3", {{"a", "3"}}},
        {"x=%E2%82%AC&bad=%zz+1", {{"x", "\xE2\x82\xAC"}, {"bad", "%zz 1"}}},
        {"a=1&&", {{"a", "1"}, {"", ""}}},
    };
    // Wholly empty data gives no pairs, yet the empty pieces in "a=1&&" do give an empty key; both
    // pieces fall on the same key, so the result has two entries.
    for (const auto& c : cases) {
        EXPECT_EQ(SkerrowinWebView::readResult(c.data), c.expected) << c.data;
    }
}

// Keeps the decoded pairs beside the raw text they were read from, since the callback receives
// both.
struct Closed {
    SkerrowinWebView::Result result;
    std::string data;
};

class SkerrowinWebViewTest : public ::testing::Test {
protected:
    // Without a fail function, a page that cannot be shown is reported through the close callback
    // instead. That callback holds this, so a view must not outlive the test object; the tests
    // keep their views in local variables, which go first.
    std::shared_ptr<SkerrowinWebView> make(SkerrowinWebView::FailFunction failed = nullptr) {
        std::string failure;
        return SkerrowinWebView::create(
            [this](const SkerrowinWebView::Result& result, const std::string& data) {
                closes.push_back({result, data});
            },
            failure, std::move(failed));
    }

    testsupport::game::PageFixture fixture;
    std::vector<Closed> closes;
};

// The view puts its own parameters ahead of the caller's. The rand value is not fixed, so the
// address is checked by its beginning and by the presence of stage=1, not as a whole.
TEST_F(SkerrowinWebViewTest, APageHoldsTheSystemsStillUntilItClosesWithItsResult) {
    auto view = make();
    view->showUrl("https://pages.test/poi.html", {{"stage", "1"}});
    const std::string shown = fixture.shown();
    EXPECT_EQ(shown.rfind("https://pages.test/poi.html?device=app&openedFrom=mobile&rand=", 0), 0U) << shown;
    EXPECT_NE(shown.find("&stage=1"), std::string::npos) << shown;
    EXPECT_TRUE(fixture.allPaused());
    fixture.pageGoesTo("https://pages.test/poi.html?closeview&success=true&score=2");
    EXPECT_TRUE(fixture.nonePaused());
    ASSERT_EQ(closes.size(), 1U);
    EXPECT_EQ(closes[0].result, (SkerrowinWebView::Result{{"success", "true"}, {"score", "2"}}));
    // The raw data starts after the closeview keyword and its separator.
    EXPECT_EQ(closes[0].data, "success=true&score=2");
    EXPECT_TRUE(fixture.log.contains("debug", "stop BLE scan"));
    // A page that already closed tells nothing more.
    fixture.pageGoesTo("https://pages.test/poi.html?closeview&success=false");
    EXPECT_EQ(closes.size(), 1U);
}

// The callback still comes, with empty data, so a caller waiting for the page to close is not left
// hanging. Nothing is paused on the way.
TEST_F(SkerrowinWebViewTest, AnEmptyAddressShowsNothingAndClosesAtOnce) {
    auto view = make();
    view->showUrl("");
    EXPECT_TRUE(fixture.webViews.page().loaded.empty());
    EXPECT_TRUE(fixture.log.contains("warning", "WebView URL is empty, skipping"));
    ASSERT_EQ(closes.size(), 1U);
    EXPECT_TRUE(closes[0].result.empty());
    EXPECT_EQ(closes[0].data, "");
    EXPECT_TRUE(fixture.nonePaused());
}

// Two pages make two holds. Closing the second leaves one hold and everything paused; closing the
// first brings the count to 0 and resumes systems 0 and 2, while system 1 keeps the pause it had
// before.
TEST_F(SkerrowinWebViewTest, SystemsResumeWithTheLastPageAndOnePausedBeforeStaysPaused) {
    fixture.systems[1].pause();
    auto first = make();
    auto second = make();
    first->showUrl("https://pages.test/one.html");
    // Taken while it is the only page, so that the first page can still be driven by itself once
    // the second is up.
    auto& firstPage = *fixture.webViews.pages()[0];
    second->showUrl("https://pages.test/two.html");
    EXPECT_EQ(SystemsPause::holds(), 2);
    EXPECT_TRUE(fixture.allPaused());
    fixture.pageGoesTo("https://pages.test/two.html?closeview");
    EXPECT_TRUE(fixture.allPaused());
    firstPage.navigateItself("https://pages.test/one.html?closeview");
    fixture.settle();
    EXPECT_FALSE(fixture.systems[0].isPaused());
    EXPECT_TRUE(fixture.systems[1].isPaused());
    EXPECT_FALSE(fixture.systems[2].isPaused());
    EXPECT_EQ(SystemsPause::holds(), 0);
}

// Ending a page from the game's side releases its hold but does not count as a close: the callback
// is not called.
TEST_F(SkerrowinWebViewTest, DisposingAPageStillUpLetsTheSystemsGoAndEndsThePage) {
    auto view = make();
    view->showUrl("https://pages.test/one.html");
    view->dispose();
    fixture.settle();
    EXPECT_TRUE(fixture.nonePaused());
    EXPECT_TRUE(fixture.webViews.pages().empty());
    EXPECT_TRUE(closes.empty());
}

// The log shows the address with the token's value replaced by ***. Without a fail function the
// failure arrives as a close with an empty result, and the systems resume.
TEST_F(SkerrowinWebViewTest, APageThatCannotBeShownIsLoggedAndClosesWithoutData) {
    auto view = make();
    view->showUrl("https://pages.test/gone.html?token=secret");
    fixture.webViews.page().fail("the page could not be loaded: net::ERR_CONNECTION_REFUSED");
    fixture.settle();
    EXPECT_TRUE(fixture.log.contains("warning",
                                     "The page \"https://pages.test/gone.html?token=***\" could not be "
                                     "shown: the page could not be loaded: net::ERR_CONNECTION_REFUSED."));
    ASSERT_EQ(closes.size(), 1U);
    EXPECT_TRUE(closes[0].result.empty());
    EXPECT_TRUE(fixture.nonePaused());
}

// The loss goes to the fail function alone, so the caller never takes it for a normal close. The
// pause is lifted all the same.
TEST_F(SkerrowinWebViewTest, WithAFailFunctionAPageThatIsLostCallsItInsteadOfClosing) {
    int failed = 0;
    auto view = make([&failed] { ++failed; });
    view->showUrl("https://pages.test/one.html");
    fixture.webViews.page().fail("the web browser ended", platform::web::WebViewClient::pageLost);
    fixture.settle();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(fixture.nonePaused());
}

TEST_F(SkerrowinWebViewTest, ThePageAsksForTheLocationAndGetsItsJsonInSingleQuotes) {
    auto source = std::make_shared<platform::sensors::ScriptedLocation>();
    platform::sensors::Geolocation::setSource(source);
    fixture.application.gps = std::make_shared<util::GPS>();
    source->moveTo({.latitude = 48.5, .longitude = -1.25, .horizontalAccuracy = 12});
    fixture.application.gps->init([] {});
    // Read every two seconds.
    for (int step = 0; step < 8; ++step) {
        fixture.clock->advance(250);
        platform::MainLoop::instance().runFrame();
    }
    auto view = make();
    view->showUrl("https://pages.test/poi.html");
    fixture.pageGoesTo("https://pages.test/poi.html?GETGPSDATA&ignored");
    EXPECT_EQ(
        fixture.webViews.page().evaluated,
        std::vector<std::string>{R"(setGPSData("\u0027{\"lat\":\"48.5\",\"lon\":\"-1.25\",\"acc\":\"12\"}\u0027"))"});
    // The location source is set for the whole process, so it is taken away again before other
    // tests run.
    fixture.application.gps.reset();
    platform::sensors::Geolocation::setSource(nullptr);
}

// Asks that come faster than the game answers are answered once: the answers never pile up in the page.
TEST_F(SkerrowinWebViewTest, AsksForTheLocationBeforeTheAnswerRanAreAnsweredOnce) {
    auto view = make();
    view->showUrl("https://pages.test/poi.html");
    auto& page = fixture.webViews.page();
    for (int ask = 0; ask < 200; ++ask) {
        page.navigateItself("https://pages.test/poi.html?getGPSData");
    }
    fixture.settle();
    fixture.settle();
    ASSERT_EQ(page.evaluated.size(), 1U);
    EXPECT_EQ(page.evaluated[0].rfind("setGPSData(", 0), 0U) << page.evaluated[0];
    fixture.pageGoesTo("https://pages.test/poi.html?getGPSData");
    EXPECT_EQ(page.evaluated.size(), 2U);
}

// Both start requests are logged, but the second finds a scan already running, so "starting BLE
// scan" appears once. The view is still open here, so the single stop line belongs to
// stopScanBeacons.
TEST_F(SkerrowinWebViewTest, ScanRequestsAreLoggedAndABeaconScanStartsOnce) {
    auto view = make();
    view->showUrl("https://pages.test/poi.html");
    for (const char* keyword : {"startScanBeacons", "startScanBeacons", "scanQRCode", "scanBeaconNames",
                                "disableScanBeacons", "stopScanBeacons"}) {
        fixture.pageGoesTo(std::string("https://pages.test/poi.html?") + keyword);
    }
    EXPECT_EQ(fixture.log.count("info", "Web view starts beacon scan"), 2U);
    EXPECT_EQ(fixture.log.count("debug", "starting BLE scan"), 1U);
    EXPECT_TRUE(fixture.log.contains("info", "Web view ask for QR code"));
    EXPECT_TRUE(fixture.log.contains("warning", "scanBeaconNames request not supported anymore"));
    EXPECT_TRUE(fixture.log.contains("warning", "disableScanBeacons request not supported anymore"));
    EXPECT_TRUE(fixture.log.contains("info", "Web view stops beacon scan"));
    EXPECT_EQ(fixture.log.count("debug", "stop BLE scan"), 1U);
    // None of these addresses is let through as a real navigation: they are requests to the game,
    // and the page stays where it is.
    EXPECT_TRUE(fixture.webViews.page().proceeded.empty());
}

// After dispose the callback is no longer called, so a late scan result leaves the list at one
// entry.
TEST(AneBridgeTest, BeaconNamesArePassedOnAndLogged) {
    testsupport::RecordingLog log;
    std::vector<std::string> names;
    AneBridge bridge(nullptr, [&names](const std::string& scanned) { names.push_back(scanned); });
    bridge.OnBeaconNamesScanned("b1,b2");
    EXPECT_EQ(names, std::vector<std::string>{"b1,b2"});
    EXPECT_TRUE(log.contains("info", "beacon : b1,b2"));
    bridge.dispose();
    bridge.OnBeaconNamesScanned("b3");
    EXPECT_EQ(names.size(), 1U);
}

} // namespace
} // namespace web
