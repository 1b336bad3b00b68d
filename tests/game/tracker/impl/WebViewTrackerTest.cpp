#include "game/tracker/impl/WebViewTracker.h"

#include "platform/ecma/JsStringLiteral.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tracker::impl {
namespace {

using Json = nlohmann::ordered_json;

// The back end over the fake page, with every answer its callbacks heard written down.
class WebViewTrackerTest : public ::testing::Test {
protected:
    TrackerImpl::Callback recorder(const std::string& name) {
        return [this, name](const Json& data, bool success) {
            heard.push_back(name + " " + data.dump() + (success ? " true" : " false"));
        };
    }

    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    std::string failure;
    std::unique_ptr<WebViewTracker> tracker = WebViewTracker::create(failure, page.loop);
    std::vector<std::string> heard;
};

TEST_F(WebViewTrackerTest, ThePageLoadsHiddenAndIsReadyOnceWithItsAddressLoggedMasked) {
    ASSERT_NE(tracker, nullptr);
    auto& fake = page.webViews.page();
    EXPECT_EQ(fake.loaded, std::vector<std::string>{testsupport::FakeTrackerPage::address});
    EXPECT_FALSE(fake.area.has_value());
    EXPECT_TRUE(
        log.contains("info", "Loading the tracker page \"https://platform.test/tracker.html?game=***&token=***\"."));
    EXPECT_FALSE(log.mentions("info", "s3cret"));
    std::vector<bool> ready;
    tracker->ready.add([&](bool success) { ready.push_back(success); });
    page.load();
    page.load();
    EXPECT_EQ(ready, std::vector<bool>{true});
}

TEST_F(WebViewTrackerTest, CallsRunThePageFunctionsAtOnceWithTextsAsStringLiterals) {
    const std::string odd = "say \"hi\" \\ back\nnow\u2028then</script>";
    tracker->actionTrace("interacted", "npc", "NPC/Hall/Guard");
    tracker->addExtension("response", std::nullopt);
    tracker->addExtension("response", odd);
    tracker->loginSkerrowin("token", "code", recorder("login"));
    tracker->login("user", "password", recorder("login"));
    tracker->start(recorder("start"));
    tracker->flush(recorder("flush"));
    EXPECT_EQ(page.calls(), (std::vector<std::string>{
                                "ActionTrace(\"interacted\", \"npc\", \"NPC/Hall/Guard\")",
                                "AddExtension(\"response\")",
                                "AddExtension(\"response\", " + platform::ecma::jsStringLiteral(odd) + ")",
                                "LoginSkerrowin(\"token\", \"code\")",
                                "Login(\"user\", \"password\")",
                                "Start()",
                                "Flush()",
                            }));
    // The odd text stays one argument on one line.
    const std::string& call = page.calls()[2];
    EXPECT_EQ(call.find('\n'), std::string::npos);
    EXPECT_EQ(call.find("\u2028"), std::string::npos);
    EXPECT_EQ(call.find("</script>"), std::string::npos);
}

TEST_F(WebViewTrackerTest, EachAnswerServesThePendingRequestOfItsKindOnceAndEveryNavigationIsHeldBack) {
    tracker->loginSkerrowin("token", "code", recorder("first login"));
    tracker->loginSkerrowin("token", "code", recorder("login"));
    tracker->start(recorder("start"));
    tracker->flush(recorder("flush"));
    page.answer("LoginSkerrowinCallback", R"({"actor":{"name":"Ada"}})", true);
    page.answer("LoginCallback", "1", true);
    page.answer("StartCallback", "\"no\"", false);
    page.goTo("https://elsewhere.test/page.html");
    page.goTo("https://elsewhere.test/page.html?FlushCallback&success=true&data=%22Nothing%20to%20flush%22");
    page.answer("FlushCallback", "2", true);
    EXPECT_EQ(heard, (std::vector<std::string>{R"(login {"actor":{"name":"Ada"}} true)", R"(start "no" false)",
                                               R"(flush "Nothing to flush" true)"}));
    EXPECT_TRUE(page.webViews.page().proceeded.empty());
}

// The periodic flush overlaps others, such as the game's last: each flush gets the answer to its own call,
// in turn; a page that stops answering leaves only the newest flushes waiting.
TEST_F(WebViewTrackerTest, FlushesInFlightAreAnsweredEachInTurn) {
    tracker->flush(recorder("periodic"));
    tracker->flush(recorder("last"));
    page.answer("FlushCallback", "\"Nothing to flush\"", true);
    page.answer("FlushCallback", R"({"sent":1})", true);
    page.answer("FlushCallback", "3", true);
    EXPECT_EQ(heard, (std::vector<std::string>{R"(periodic "Nothing to flush" true)", R"(last {"sent":1} true)"}));

    heard.clear();
    for (std::size_t i = 0; i <= TrackerImpl::maxPendingFlushes; ++i) {
        tracker->flush(recorder("flush " + std::to_string(i)));
    }
    page.answer("FlushCallback", "1", true);
    EXPECT_EQ(heard, (std::vector<std::string>{"flush 1 1 true"}));
}

TEST_F(WebViewTrackerTest, AnAnswerWithUnreadableDataAnswersWithNoDataAndAWarning) {
    tracker->flush(recorder("flush"));
    page.goTo("https://platform.test/tracker.html?FlushCallback&success=true&data=%7B%22a%22%3A");
    tracker->start(recorder("start"));
    page.goTo("https://platform.test/tracker.html?StartCallback&success=true&data=%7B%ZZ");
    EXPECT_EQ(heard, (std::vector<std::string>{"flush null true", "start null true"}));
    EXPECT_TRUE(log.contains("warning", "A tracker page answer is taken without its data: its data is not JSON."));
    EXPECT_TRUE(log.contains(
        "warning", "A tracker page answer is taken without its data: its data is not correctly percent-encoded."));
}

TEST(WebViewTrackerCreationTest, NoWebViewOrNoPageAddressMakesNoBackEnd) {
    testsupport::FakeTrackerPage page;
    std::string failure;
    page.webViews.supported = false;
    EXPECT_EQ(WebViewTracker::create(failure, page.loop), nullptr);
    EXPECT_EQ(failure, "StageWebView not supported on this platform ! Game will not be tracked.");
    page.webViews.supported = true;
    quorvent::standard::file::configuration::Parameters::global()->remove("mobile-tracker-url");
    EXPECT_EQ(WebViewTracker::create(failure, page.loop), nullptr);
    EXPECT_EQ(failure, "The configuration has no \"mobile-tracker-url\" ! Game will not be tracked.");
    EXPECT_TRUE(page.webViews.pages().empty());
}

// Neither a web page nor a file of the game: such a page would never answer, or should not be opened at all.
TEST(WebViewTrackerCreationTest, APageAddressThatIsNoWebAddressNorAContentFileMakesNoBackEnd) {
    testsupport::FakeTrackerPage page;
    const struct {
        const char* address;
        const char* failure;
    } cases[] = {
        {"javascript:Start()", "\"javascript:Start()\" is refused (scheme \"javascript\" is not allowed)"},
        {"about:blank", "\"about:blank\" is refused (scheme \"about\" is not allowed)"},
        {"ftp://platform.test/t.html?token=s3cret",
         "\"ftp://platform.test/t.html?token=***\" is refused (scheme \"ftp\" is not allowed)"},
        {"file:///etc/passwd", "\"file:///etc/passwd\" is refused (the file lies outside the application folder)"},
        {"../tracker.html", "\"../tracker.html\" is refused (parent folder in path)"},
    };
    for (const auto& c : cases) {
        quorvent::standard::file::configuration::Parameters::global()->setValue("mobile-tracker-url", c.address);
        std::string failure;
        EXPECT_EQ(WebViewTracker::create(failure, page.loop), nullptr);
        EXPECT_EQ(failure, std::string("The configuration's \"mobile-tracker-url\" ") + c.failure +
                               " ! Game will not be tracked.");
    }
    EXPECT_TRUE(page.webViews.pages().empty());
}

} // namespace
} // namespace tracker::impl
