/*
 * Checks how a web view builds and vets page addresses, reacts to a page's navigations and calls
 * into the page, all against a fake page with no browser. An address given to showURL() gets its
 * parameters, is checked and ends up in the fake page, where the tests read it back. pageGoesTo()
 * plays the other direction: a navigation goes ahead, is refused, or is held back and turned into
 * a close or a keyword callback. Failures and page calls arrive later, so tests run settle()
 * before they look. The application folder is process-wide, and tests that set it clear it again.
 */
#include "game/web/WebView.h"

#include "game/util/CallbackData.h"
#include "game/util/ExternalConfiguration.h"
#include "game/web/impl/AirWebView.h"
#include "game/web/impl/KeywordCall.h"
#include "platform/Folders.h"
#include "platform/geom/Rectangle.h"
#include "platform/net/MaskedAddress.h"
#include "platform/web/RefusalLog.h"
#include "support/ScopedRandom.h"
#include "support/WebPageFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace web {
namespace {

using impl::KeywordCall;

TEST(WebViewAddressTest, TheQueryGoesInBeforeTheFragment) {
    const WebView::Parameters one{{"k", "v"}};
    // Parameters come out sorted by key, so b, a becomes a=1&b=2. The separator is added even when
    // there are no parameters, hence the trailing "?" or "&". A "?" behind the "#" is still taken
    // as the query: "page.html#top?a=1" turns into "page.html?a=1&k=v#top", with the fragment
    // moved to the end.
    const struct {
        const char* url;
        WebView::Parameters parameters;
        const char* expected;
    } cases[] = {
        {"page.html", one, "page.html?k=v"},
        {"page.html?a=1", one, "page.html?a=1&k=v"},
        {"page.html?a=1#top", one, "page.html?a=1&k=v#top"},
        {"page.html#top", one, "page.html?k=v#top"},
        {"page.html#top?a=1", one, "page.html?a=1&k=v#top"},
        {"page.html", {}, "page.html?"},
        {"page.html?a=1", {}, "page.html?a=1&"},
        {"page.html", {{"b", "2"}, {"a", "1"}}, "page.html?a=1&b=2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebView::buildURL(c.url, c.parameters), c.expected) << c.url;
    }
}

// A value cannot end its pair or the address, nor be read as an escape.
TEST(WebViewAddressTest, KeysAndValuesArePercentEncoded) {
    // Quotes, braces, colons, commas and the & = # % of the value are all escaped, and so is the
    // key. A space becomes %20, not "+", in both.
    EXPECT_EQ(WebView::buildURL("https://pages.test/p.html",
                                {{"param", R"({"a":"x&y=1#z","b":"50% off"})"}, {"to ken", "t&u"}}),
              "https://pages.test/p.html?param=%7B%22a%22%3A%22x%26y%3D1%23z%22%2C%22b%22%3A%2250%25%20off%22%7D&"
              "to%20ken=t%26u");
}

TEST(WebViewAddressTest, AParameterThatIsNotUtf8IsLeftOutWithAWarning) {
    testsupport::RecordingLog log;
    // The byte 0xFF cannot occur in UTF-8. The whole pair is dropped, separator included, and the
    // warning gives the key but not the value.
    EXPECT_EQ(WebView::buildURL("p.html", {{"bad", "x\xFF"}, {"good", "1"}}), "p.html?good=1");
    EXPECT_TRUE(log.contains("warning", "The page parameter \"bad\" is not UTF-8 text and is left out."));
}

TEST(KeywordCallTest, TheKeywordIsTheQuerysFirstPieceAndTheDataTheRest) {
    // The keyword is lowercased but not decoded, so "a%20b" stays as it is. Missing data and empty
    // data differ: "x?closeview" has none, "x?closeview&" has an empty text. A second "?" ends the
    // data, so "other&y?z&w" gives "y". Without any "?" there is no call at all, while a bare "x?"
    // is a call with an empty keyword.
    const struct {
        const char* address;
        std::optional<std::string> keyword;
        std::optional<std::string> data;
    } cases[] = {
        {"page2.html", std::nullopt, std::nullopt},
        {"x?CloseView&score=3&ok=1", "closeview", "score=3&ok=1"},
        {"x?closeview", "closeview", std::nullopt},
        {"x?closeview&", "closeview", ""},
        {"x?GetGPSData", "getgpsdata", std::nullopt},
        {"x?other&y?z&w", "other", "y"},
        {"x?a%20b&c+d", "a%20b", "c+d"},
        {"x?", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto call = KeywordCall::read(c.address);
        // Must be an ASSERT, as the expected keyword is dereferenced below whenever a call was
        // read.
        ASSERT_EQ(call.has_value(), c.keyword.has_value()) << c.address;
        if (call) {
            EXPECT_EQ(call->keyword, *c.keyword) << c.address;
            EXPECT_EQ(call->data, c.data) << c.address;
        }
    }
}

// A view over a fake page, with what it told.
class WebViewTest : public ::testing::Test {
protected:
    WebViewTest() {
        std::string failure;
        view = WebView::create([this](const std::string& data) { closes.push_back(data); },
                               [this](const std::string& reason) { failures.push_back(reason); }, failure);
    }

    // Declared before the view and so destroyed after it, as are the two lists that the view's
    // callbacks write to.
    testsupport::game::PageFixture fixture;
    std::vector<std::string> closes;
    std::vector<std::string> failures;
    std::shared_ptr<WebView> view;
};

TEST_F(WebViewTest, TheAddressGetsTheGamesParametersAndIsLoggedMasked) {
    // Pins the random number, so that rand is 4999999 on each run. The added parameters and the
    // caller's own are sorted together, which puts stage last. In the log each value is replaced
    // by ***, while names and the fragment stay readable.
    testsupport::ScopedRandom random({0.5});
    view->showURL("https://pages.test/poi.html?code=secret#top", {{"stage", "2"}}, true, false);
    EXPECT_EQ(fixture.shown(),
              "https://pages.test/poi.html?code=secret&device=app&openedFrom=mobile&rand=4999999&stage=2#top");
    EXPECT_TRUE(fixture.log.contains("verbose", "WebView base url : https://pages.test/poi.html?code=***#top"));
    EXPECT_TRUE(fixture.log.contains(
        "verbose",
        "WebView final url : https://pages.test/poi.html?code=***&device=***&openedFrom=***&rand=***&"
        "stage=***#top"));
    // The page covers the stage.
    EXPECT_EQ(fixture.webViews.page().area, platform::geom::Rectangle(0, 0, 800, 600));
}

TEST_F(WebViewTest, ThePageCoversTheStageAtEachSizeItTakesOnceShown) {
    using platform::geom::Rectangle;
    auto& page = fixture.webViews.page();
    // The page exists as soon as the view does but has no area until it is shown. It must then
    // take the stage's present size, not the one the stage had when the view was made.
    fixture.stage->setSize(1024, 700);
    EXPECT_EQ(page.area, std::nullopt);
    view->showURL("https://pages.test/p.html", {}, false, false);
    EXPECT_EQ(page.area, Rectangle(0, 0, 1024, 700));
    for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{640, 480}, std::pair{1280, 1024}}) {
        fixture.stage->setSize(width, height);
        EXPECT_EQ(page.area, Rectangle(0, 0, width, height));
    }
    view->dispose();
    fixture.stage->setSize(800, 600);
    EXPECT_TRUE(fixture.webViews.pages().empty());
}

TEST_F(WebViewTest, ThePlayersTokenComesAlongEncodedAndIsNeverLogged) {
    fixture.application.externalConfig = std::make_shared<util::ExternalConfiguration>();
    auto& config = *fixture.application.externalConfig;
    config.callbackData = std::make_shared<util::CallbackData>(nlohmann::ordered_json{{"accessToken", "t&k=1 #x"}});
    view->showURL("https://pages.test/p.html", {}, false, true);
    EXPECT_EQ(fixture.shown(), "https://pages.test/p.html?accessToken=t%26k%3D1%20%23x");
    // The search is for the encoded form, the one the token has in the final address.
    for (const auto& entry : fixture.log.entries()) {
        EXPECT_EQ(entry.message.find("t%26k"), std::string::npos) << entry.message;
    }
    // With an empty token the parameter is left out altogether, not sent as "accessToken=".
    config.callbackData->accessToken.clear();
    view->showURL("https://pages.test/p.html", {}, false, true);
    EXPECT_EQ(fixture.shown(), "https://pages.test/p.html?");
}

TEST_F(WebViewTest, WithoutOriginAndRandomOnlyTheSeparatorIsAdded) {
    view->showURL("https://pages.test/p.html", {}, false, true);
    EXPECT_EQ(fixture.shown(), "https://pages.test/p.html?");
}

// A text of megabytes given to a page would cost the browser as much; its value is never logged.
TEST_F(WebViewTest, AnOverlongParameterIsCutOnACharacterWithAWarning) {
    // "é" is one character but two bytes, so the value has 4097 characters in 4098 bytes. The
    // first 4096 characters are "é" and 4095 times "x"; an ellipsis, encoded as %E2%80%A6, follows
    // them. Counting bytes instead would drop one "x" more.
    const std::string value = "é" + std::string(WebView::maxParameterCharacters, 'x');
    view->showURL("https://pages.test/p.html", {{"param", value}, {"short", "é"}}, false, true);
    const std::string kept = "%C3%A9" + std::string(WebView::maxParameterCharacters - 1, 'x') + "%E2%80%A6";
    EXPECT_EQ(fixture.shown(), "https://pages.test/p.html?param=" + kept + "&short=%C3%A9");
    EXPECT_EQ(
        fixture.log.count("warning", "The page parameter \"param\" of 4098 bytes is cut to its first 4096 characters."),
        1u);
}

TEST_F(WebViewTest, CloseAndKeywordNavigationsAreHeldBackAndOthersGoAhead) {
    std::vector<std::optional<std::string>> gps;
    // Keywords match whatever their case: registered as getGPSData, this one is called for
    // GetGPSData and getgpsdata and removed as GETGPSDATA. A keyword nobody registered, such as
    // "other", is an ordinary navigation and goes ahead.
    view->addKeywordCallback("getGPSData", [&](const std::optional<std::string>& data) { gps.push_back(data); });
    view->showURL("https://pages.test/p.html");
    auto& page = fixture.webViews.page();
    fixture.pageGoesTo("https://pages.test/page2.html");
    fixture.pageGoesTo("https://pages.test/x?other&y");
    EXPECT_EQ(page.proceeded,
              (std::vector<std::string>{"https://pages.test/page2.html", "https://pages.test/x?other&y"}));
    fixture.pageGoesTo("https://pages.test/x?GetGPSData");
    fixture.pageGoesTo("https://pages.test/x?getgpsdata&a=1");
    EXPECT_EQ(gps, (std::vector<std::optional<std::string>>{std::nullopt, "a=1"}));
    fixture.pageGoesTo("https://pages.test/x?CloseView&score=3&ok=1");
    fixture.pageGoesTo("https://pages.test/x?closeview");
    // A close without data reports an empty text, whereas a keyword callback is told that there
    // was none.
    EXPECT_EQ(closes, (std::vector<std::string>{"score=3&ok=1", ""}));
    EXPECT_EQ(page.proceeded.size(), 2U);
    // A keyword taken out is an ordinary address again.
    view->removeKeywordCallback("GETGPSDATA");
    fixture.pageGoesTo("https://pages.test/x?getGPSData");
    EXPECT_EQ(gps.size(), 2U);
    EXPECT_EQ(page.proceeded.size(), 3U);
}

TEST_F(WebViewTest, AnOverlongAddressIsNeitherFollowedNorRead) {
    view->showURL("https://pages.test/p.html");
    // The filler alone is as long as the limit, so the whole address is over it. It begins like a
    // valid close, which shows that the length is checked before the keyword is read.
    fixture.pageGoesTo("https://pages.test/x?closeview&" + std::string(KeywordCall::maxAddressLength, 'a'));
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(fixture.webViews.page().proceeded.empty());
    EXPECT_TRUE(fixture.log.contains(
        "warning", "A page tried to open an address longer than 262144 bytes, which is not followed."));
}

TEST_F(WebViewTest, APageCallRunsAMillisecondLaterWithItsTextsAsLiterals) {
    view->showURL("https://pages.test/p.html");
    auto& page = fixture.webViews.page();
    view->sendData("f", {std::string("a"), 1.0});
    view->sendData("g", {std::string("'{\"x\":\"</script>\"}'")});
    // One frame run straight away is too early for the calls; after settle() both have run, in the
    // order they were sent.
    platform::MainLoop::instance().runFrame();
    EXPECT_TRUE(page.evaluated.empty());
    fixture.settle();
    // Each text becomes a double-quoted literal in which quotes and angle brackets are escaped, so
    // it can end neither the literal nor a script element. The number 1.0 is written as 1.
    EXPECT_EQ(page.evaluated,
              (std::vector<std::string>{R"(f("a",1))", R"(g("\u0027{\"x\":\"\u003C/script\u003E\"}\u0027"))"}));
}

TEST_F(WebViewTest, DisposingEndsThePageAndDropsItsPendingCalls) {
    view->showURL("https://pages.test/p.html");
    view->sendData("f", {});
    view->dispose();
    fixture.settle();
    EXPECT_TRUE(fixture.webViews.pages().empty());
    // A disposed view stays disposed: showing another address makes no new page.
    view->showURL("https://pages.test/again.html");
    EXPECT_TRUE(fixture.webViews.pages().empty());
}

TEST_F(WebViewTest, APageThatFailsOrIsLostIsReportedAndARefusedAddressOnlyBeforeItLoaded) {
    view->showURL("https://pages.test/p.html");
    auto& page = fixture.webViews.page();
    page.complete();
    // Once the page has completed, a refused address is no failure of the page, which is still
    // there. A lost page is reported even then. Settling before the first check matters, because a
    // failure still on its way would leave the list empty too.
    page.fail("the address is not opened", platform::web::WebViewClient::addressRefused);
    fixture.settle();
    EXPECT_TRUE(failures.empty());
    page.fail("the page crashed", platform::web::WebViewClient::pageLost);
    fixture.settle();
    EXPECT_EQ(failures, std::vector<std::string>{"the page crashed"});
}

// Pages are web pages or files of the game, like every other address from outside: a page address is never
// run as code, and no other file is shown.
TEST_F(WebViewTest, AnAddressThatIsNoWebAddressNorAContentFileIsNeverOpened) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    // The later cases are ones that a plain search for "../" would miss. Browsers read a backslash
    // in a file address as a slash and drop tabs, so "..\..\.." and three times ".<tab>./" each
    // climb from /opt/skerrowin/content to the root and end at /etc/hostname.
    const struct {
        const char* address;
        const char* failure;
    } cases[] = {
        {"javascript:alert(1)//", "its address is refused (scheme \"javascript\" is not allowed)"},
        {"ftp://pages.test/p.html", "its address is refused (scheme \"ftp\" is not allowed)"},
        {"file:///home/player/.ssh/page.html", "its address is refused (the file lies outside the application folder)"},
        {"../../page.html", "its address is refused (parent folder in path)"},
        {"file:///opt/skerrowin/content/..\\..\\..\\etc\\hostname",
         "its address is refused (the file lies outside the application folder)"},
        {"file:///opt/skerrowin/content/.\t./.\t./.\t./etc/hostname",
         "its address is refused (the file lies outside the application folder)"},
        {".\t./.\t./etc/hostname", "its address is refused (a control character in the address)"},
    };
    for (const auto& c : cases) {
        // The same view serves all cases, so that a refused address is also shown to leave it
        // usable for the next one.
        failures.clear();
        view->showURL(c.address, {}, false, true);
        fixture.settle();
        EXPECT_EQ(failures, std::vector<std::string>{c.failure}) << c.address;
    }
    // The browser is handed the address as it reads it.
    view->showURL("file:///opt/skerrowin/content/pages\\x\\..\\poi.html", {}, false, true);
    fixture.settle();
    // The backslashes become slashes and "x/.." cancels out. This is the only entry, so none of
    // the refused addresses was loaded.
    EXPECT_EQ(fixture.webViews.page().loaded,
              std::vector<std::string>{"file:///opt/skerrowin/content/pages/poi.html?"});
    EXPECT_TRUE(fixture.webViews.page().evaluated.empty());
    platform::Folders::setApplication({});
}

// A content page cannot lead the game to a file of the player's, nor speak for one: the navigation is held
// back, named in the log, and what its query asks is not heard.
TEST_F(WebViewTest, ANavigationToAnAddressOutsideTheAllowedOnesIsRefusedAndItsKeywordNotTaken) {
    platform::Folders::setApplication("/opt/skerrowin/content");
    std::vector<std::optional<std::string>> gps;
    view->addKeywordCallback("getGPSData", [&](const std::optional<std::string>& data) { gps.push_back(data); });
    view->showURL("file:///opt/skerrowin/content/pages/poi.html", {}, false, true);
    auto& page = fixture.webViews.page();
    // Both keywords would be taken from an allowed address, as the close further down shows. Here
    // the address is refused first, so neither callback runs.
    fixture.pageGoesTo("file:///tmp/evil.html?closeview&score=9");
    fixture.pageGoesTo("file:///tmp/evil.html?getGPSData");
    fixture.pageGoesTo("data:text/html,x?closeview");
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(gps.empty());
    EXPECT_TRUE(page.proceeded.empty());
    EXPECT_TRUE(fixture.log.contains("warning",
                                     "A page tried to open \"file:///tmp/evil.html?closeview&score=***\", which is "
                                     "refused (the file lies outside the application folder)."));
    EXPECT_TRUE(fixture.log.contains(
        "warning",
        "A page tried to open \"data:text/html,x?closeview\", which is refused (scheme \"data\" is not "
        "allowed)."));
    // The game's own pages still lead on and close.
    fixture.pageGoesTo("file:///opt/skerrowin/content/pages/next.html");
    fixture.pageGoesTo("file:///opt/skerrowin/content/pages/next.html?closeview&score=3");
    EXPECT_EQ(page.proceeded, std::vector<std::string>{"file:///opt/skerrowin/content/pages/next.html"});
    EXPECT_EQ(closes, std::vector<std::string>{"score=3"});
    platform::Folders::setApplication({});
}

// A page that asks for refused addresses without end leaves the first few lines, then their count, naming it.
TEST_F(WebViewTest, APagesRefusedNavigationsLeaveABoundedNumberOfLines) {
    view->showURL("https://pages.test/p.html?token=abc");
    // Each round makes two refusals, one for the place and one for the length, so 100 in all. Both
    // kinds share one limit on their lines.
    for (int index = 0; index < 50; ++index) {
        fixture.pageGoesTo("file:///tmp/evil" + std::to_string(index) + ".html");
        fixture.pageGoesTo("https://pages.test/x?" + std::string(KeywordCall::maxAddressLength, 'a'));
    }
    const auto refusals = [&] {
        return static_cast<std::size_t>(
            std::count_if(fixture.log.entries().begin(), fixture.log.entries().end(),
                          [](const auto& entry) { return entry.message.starts_with("A page tried to open"); }));
    };
    EXPECT_EQ(refusals(), platform::web::RefusalLog::shownLines);
    // Taken before dispose(), since the page is gone afterwards. Disposing is what writes the
    // closing count, which names the page by its masked address.
    const std::string shown = platform::net::maskedAddress(fixture.shown());
    view->dispose();
    EXPECT_EQ(refusals(), platform::web::RefusalLog::shownLines);
    EXPECT_EQ(fixture.log.count("warning", fmt::format("{} more navigations of the page \"{}\" were refused",
                                                       100 - platform::web::RefusalLog::shownLines, shown)),
              1u);
}

TEST(WebViewSupportTest, APlatformWithoutWebViewsMakesNone) {
    testsupport::RecordingLog log;
    testsupport::FakeWebViews webViews;
    webViews.supported = false;
    std::string failure;
    // The reason is given twice, in the caller's text and as a critical log line. The callbacks
    // can be null here because no view is made that would call them.
    EXPECT_EQ(WebView::create(nullptr, nullptr, failure), nullptr);
    EXPECT_EQ(failure, "StageWebView not supported on this platform!");
    EXPECT_TRUE(log.contains("critical", "StageWebView not supported on this platform!"));
    EXPECT_TRUE(webViews.pages().empty());
}

} // namespace
} // namespace web
