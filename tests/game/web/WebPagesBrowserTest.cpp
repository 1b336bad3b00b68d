// The game's full-screen pages in the real browser, against our own test pages (tests/data/web-pages)
// served on the loopback interface. A machine without the browser skips them, unless
// QUORVENT_REQUIRE_WEB_PAGES is set (CI sets it).
#include "game/Application.h"
#include "game/scenarioScript/action/global/ShowWebView.h"
#include "game/scenarioScript/minigame/DisplayMiniGame.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/poi/DisplayListOfPOI.h"
#include "game/scenarioScript/poi/DisplayPOI.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "game/util/GPS.h"
#include "game/web/SkerrowinWebView.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/ecma/UriComponent.h"
#include "platform/media/StageWebView.h"
#include "platform/sensors/Geolocation.h"
#include "platform/sensors/ScriptedLocation.h"
#include "platform/web/BrowserProcess.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "support/ChildProcesses.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/ScopedPageWatchLimit.h"
#include "support/ScopedStage.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace web {
namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::functionBool::BoolValue;
using quorvent::scripts::functionString::StringValue;
using testsupport::HttpResponse;

// Set from the build's macro, so the pages are found whatever folder the tests are started in.
const std::filesystem::path pageFolder = std::filesystem::path(QUORVENT_TEST_DATA) / "web-pages";

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// gtest builds this fixture anew for each test, and only s_skip is shared. A test starts actions
// with start(), runs the main loop in waitFor() until something is seen, then compares the
// server's requests, the log and the systems' pause state.
class WebPagesBrowserTest : public ::testing::Test {
protected:
    // Runs once, before the suite's tests. The text chosen here also carries the decision: SetUp()
    // fails on the one that begins with "required" and skips on the other, and an empty one lets
    // the tests run.
    static void SetUpTestSuite() {
        if (!platform::media::StageWebView::isSupported()) {
            s_skip = std::getenv("QUORVENT_REQUIRE_WEB_PAGES") != nullptr ? "required, but there is no web browser"
                                                                          : "no web browser";
        }
    }

    WebPagesBrowserTest() {
        application.skerrowinEngine = std::make_shared<quorvent::iso::IsoEsm>(&engine);
        for (std::size_t index = 0; index < systems.size(); ++index) {
            engine.addSystem(systems[index], static_cast<std::int32_t>(index));
        }
        // The game adds its own parameters to the pages' addresses.
        server.ignoreQuery = true;
        for (const char* file : {"poi.html", "minigame.html", "generic.html", "framed.html"}) {
            server.route(std::string("/") + file, HttpResponse(200, fileText(pageFolder / file),
                                                               {{"Content-Type", "text/html; charset=utf-8"}}));
        }
        server.route("/visits.js", HttpResponse(200, fileText(pageFolder / "visits.js"),
                                                {{"Content-Type", "text/javascript; charset=utf-8"}}));
    }
    // The order matters. The fixture lets go of its actions first, and two frames then let the
    // main loop run what is still queued while the engine, the application and the server exist.
    // The systems are taken out by hand because they are declared after the engine and so
    // destroyed before it.
    ~WebPagesBrowserTest() override {
        kept.clear();
        testsupport::runFrames(platform::MainLoop::instance(), 2);
        for (auto& system : systems) {
            engine.removeSystem(system);
        }
    }

    void SetUp() override {
        // This test for the prefix must come before the skip, since the required text is not empty
        // either and would be skipped.
        if (s_skip.rfind("required", 0) == 0) {
            FAIL() << s_skip;
        }
        if (!s_skip.empty()) {
            GTEST_SKIP() << s_skip;
        }
    }

    // A point-of-interest page of this test; its outcomes, one per visit, as the page reads them.
    std::string poi(const std::string& name, const std::string& outcomes) const {
        return server.url("/poi.html?run=" + run() + "&name=" + name + "&outcomes=" + outcomes);
    }
    static std::string run() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    // The action is kept until the fixture goes, as its page outlives this call. The listener is
    // added before execute(), so that an action which completes at once is counted too. The count
    // runs over all actions of a test: the second is awaited as completions == 2.
    void start(const std::shared_ptr<Action>& action) {
        kept.push_back(action);
        action->completed.addOnce([this] { ++completions; });
        action->execute();
    }
    // The server is built on this same main loop, so a test has to wait by running the loop, not
    // by sleeping. Sixty seconds is the upper bound; past it the result is false.
    bool waitFor(const std::function<bool()>& done) {
        return testsupport::runUntil(platform::MainLoop::instance(), done, std::chrono::seconds(60));
    }
    // The pages of this test the browser asked for, by name, in order.
    std::vector<std::string> visited() const {
        std::vector<std::string> names;
        for (const auto& request : server.requests()) {
            const auto at = request.target.find("&name=");
            // For "/poi.html?run=T&name=poi0&outcomes=true" the name starts six characters after
            // the match, past "&name=", and ends at the next '&', which gives "poi0". With no
            // further '&' the length is huge and substr stops at the end of the text.
            if (request.target.find("run=" + run()) != std::string::npos && at != std::string::npos) {
                names.push_back(request.target.substr(at + 6, request.target.find('&', at + 6) - at - 6));
            }
        }
        return names;
    }
    // This is not the opposite of nonePaused(): with one system of three paused both are false, so
    // checking either one also catches systems left in different states.
    bool allPaused() const {
        return std::ranges::all_of(systems, [](const auto& system) { return system.isPaused(); });
    }
    bool nonePaused() const {
        return std::ranges::none_of(systems, [](const auto& system) { return system.isPaused(); });
    }
    std::string logged() const {
        std::string text;
        for (const auto& entry : log.entries()) {
            text += entry.criticality + " " + entry.message + "\n";
        }
        return text;
    }

    static inline std::string s_skip;
    // Declared first, so that it is built before the other members and destroyed after them.
    testsupport::RecordingLog log;
    testsupport::ScopedStage stage{800, 600};
    quorvent::core::Engine engine;
    std::array<quorvent::core::system::System, 3> systems;
    Application application{Application::RecordOnly{}};
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
    std::vector<std::shared_ptr<Action>> kept;
    int completions = 0;
};

// The first run shows start, poi0 twice (false, then true) and poi1, where the manual close ends
// the action. The second run is a new action with a newly built list, yet it begins at poi1 and
// does not ask for start or poi0 again.
TEST_F(WebPagesBrowserTest, AListRunLeftByAManualCloseIsResumedLaterWithTheSystemsPausedWhilePagesAreUp) {
    // Each value of the list is made from the outcomes of its points; both runs' values have one name.
    const auto listOf = [&](const std::string& poi1) {
        auto points = std::make_shared<ScriptValue::Array>();
        points->emplace_back(poi("poi0", "false,true"));
        points->emplace_back(poi("poi1", poi1));
        auto list = std::make_shared<scenarioScript::poi::ListOfPOIValue>(points);
        list->setExtName("browser-tour-" + run());
        list->setStartUrl(poi("start", "true"));
        // The end page's first visit closes without a success parameter, which counts as failed
        // and brings the page up again. The second sends "1", which counts as a success just as
        // "true" does.
        list->setEndUrl(poi("end", "none,1"));
        return list;
    };
    const auto runList = [&](const std::string& poi1) {
        auto action = std::make_shared<scenarioScript::poi::DisplayListOfPOI>();
        action->setParameter(0, ScriptValue(listOf(poi1)));
        start(action);
    };
    runList("manualclose");
    ASSERT_TRUE(waitFor([&] { return !visited().empty(); })) << logged();
    EXPECT_TRUE(allPaused());
    ASSERT_TRUE(waitFor([&] { return completions == 1; })) << logged();
    EXPECT_TRUE(nonePaused());
    // poi0 failed once; the player left at poi1.
    EXPECT_EQ(visited(), (std::vector<std::string>{"start", "poi0", "poi0", "poi1"}));

    runList("true");
    ASSERT_TRUE(waitFor([&] { return completions == 2; })) << logged();
    // Resumed at poi1; the end page closed once without a success.
    EXPECT_EQ(visited(), (std::vector<std::string>{"start", "poi0", "poi0", "poi1", "poi1", "end", "end"}));
    EXPECT_TRUE(log.contains("warning", "success parameter not returned by webpage, considered as failed."));
    EXPECT_TRUE(nonePaused());
    // The problems are compared whole, so the missing parameter must be the only complaint of both
    // runs: neither poi0's "false" nor the manual close leaves a warning.
    EXPECT_EQ(log.problems(), "warning: success parameter not returned by webpage, considered as failed.\n");
}

TEST_F(WebPagesBrowserTest, TheScriptedLocationReachesThePageAsItsJson) {
    auto source = std::make_shared<platform::sensors::ScriptedLocation>();
    platform::sensors::Geolocation::setSource(source);
    source->moveTo({.latitude = 48.5, .longitude = -1.25, .horizontalAccuracy = 12});
    application.gps = std::make_shared<util::GPS>();
    application.gps->init([] {});
    // Until the first reading arrives the GPS data is all zeros, and a page shown by then would
    // report those.
    ASSERT_TRUE(waitFor([&] { return application.gps->getDataJson() != R"({"lat":"0","lon":"0","acc":"0"})"; }));

    std::vector<SkerrowinWebView::Result> closes;
    std::string failure;
    auto view = SkerrowinWebView::create(
        [&closes](const SkerrowinWebView::Result& result, const std::string&) { closes.push_back(result); }, failure);
    ASSERT_NE(view, nullptr) << failure;
    view->showUrl(poi("where", "true"), {{"stage", "2"}});
    ASSERT_TRUE(waitFor([&] { return !closes.empty(); })) << logged();
    // The single quotes belong to the value: the page gets the JSON as a quoted text. The numbers
    // inside are texts as well, and 12 is written without decimals.
    EXPECT_EQ(closes[0].at("gps"), R"('{"lat":"48.5","lon":"-1.25","acc":"12"}')");
    EXPECT_EQ(closes[0].at("stage"), "2");
    EXPECT_EQ(closes[0].at("success"), "true");
    // The view goes before the GPS object whose data it passes on. The source is cleared because
    // it is set through a static call and would carry the scripted position into later tests.
    view->dispose();
    application.gps.reset();
    platform::sensors::Geolocation::setSource(nullptr);
}

TEST_F(WebPagesBrowserTest, AMiniGameAndAPoiPageSetTheirOutputs) {
    const auto won = std::make_shared<BoolValue>();
    auto game = std::make_shared<scenarioScript::minigame::DisplayMiniGame>();
    auto address = std::make_shared<scenarioScript::minigame::MiniGameValue>();
    address->setValue(server.url("/minigame.html?run=" + run() + "&name=game&outcomes=True"));
    game->setParameter(0, ScriptValue(address));
    game->setParameter(1, ScriptValue(won));
    start(game);
    ASSERT_TRUE(waitFor([&] { return completions == 1; })) << logged();
    EXPECT_TRUE(won->toBool());
    EXPECT_TRUE(log.contains("verbose", "MiniGame returned \"True\" as success parameter"));

    const auto passed = std::make_shared<BoolValue>();
    // Set to true beforehand, so that the false expected below can only come from the action
    // writing its output.
    passed->setValue(true);
    auto point = std::make_shared<scenarioScript::poi::DisplayPOI>();
    auto where = std::make_shared<scenarioScript::poi::POIValue>();
    where->setValue(poi("failing", "0"));
    point->setParameter(0, ScriptValue(where));
    point->setParameter(2, ScriptValue(passed));
    start(point);
    // One failed visit completes a single point, whereas a failed point in a list is shown again.
    ASSERT_TRUE(waitFor([&] { return completions == 2; })) << logged();
    EXPECT_FALSE(passed->toBool());
    EXPECT_TRUE(nonePaused());
}

TEST_F(WebPagesBrowserTest, TheParamReachesTheGenericPageAsCompactJsonAndItsValueComesBack) {
    testsupport::TempHome home;
    platform::Folders::setApplication(home.home());
    // The action gets this file by name only and finds it in the application folder, here a
    // temporary one. The text holds & = # and %, which would upset the query if passed on
    // unencoded. What comes back has no spacing between its parts, and 3.0 has become 3.
    std::ofstream(home.home() / "values.json")
        << "{\n    \"title\" : \"a & b = c #1 50%\",\n    \"values\" : [ 1, 2.5, "
           "3.0 ]\n}\n";
    const auto out = std::make_shared<StringValue>();
    auto action = std::make_shared<scenarioScript::action::global::ShowWebView>();
    const auto text = [](const std::string& value) {
        auto variable = std::make_shared<StringValue>();
        variable->setValue(value);
        return variable;
    };
    action->setParameter(0, ScriptValue(text(server.url("/generic.html"))));
    action->setParameter(1, ScriptValue(text("values.json")));
    action->setParameter(2, ScriptValue(out));
    start(action);
    ASSERT_TRUE(waitFor([&] { return completions == 1; })) << logged();
    // The value is stored as the page sent it: URI-encoded.
    EXPECT_EQ(platform::ecma::decodeURIComponent(out->getValue().toText()),
              R"({"title":"a & b = c #1 50%","values":[1,2.5,3]})");
    platform::Folders::setApplication({});
}

TEST_F(WebPagesBrowserTest, OnlyThePagesTopDocumentIsHeardNeverAFrameInsideIt) {
    std::vector<SkerrowinWebView::Result> closes;
    std::string failure;
    auto view = SkerrowinWebView::create(
        [&closes](const SkerrowinWebView::Result& result, const std::string&) { closes.push_back(result); }, failure);
    ASSERT_NE(view, nullptr) << failure;
    view->showUrl(server.url("/framed.html"));
    ASSERT_TRUE(waitFor([&] { return !closes.empty(); })) << logged();
    // A report from the frame could arrive after the top document's. The extra frames give it time
    // to, and the comparison below, which allows exactly one close, would then fail.
    testsupport::runFrames(platform::MainLoop::instance(), 5);
    // The view's report function was out of the frame's reach, as of every page's.
    EXPECT_EQ(
        closes,
        (std::vector<SkerrowinWebView::Result>{{{"success", "true"}, {"from", "top"}, {"frameReported", "false"}}}));
    // The frame's own close address was not held back: it went ahead inside the frame.
    EXPECT_TRUE(std::ranges::any_of(server.requests(), [](const auto& request) {
        return request.target.find("from=frame-navigation") != std::string::npos;
    }));
    view->dispose();
}

TEST_F(WebPagesBrowserTest, APageThatNeverLoadsEndsItsActionWithALogLineAndOneWhoseBrowserDiesComesAgain) {
    // The listener is a temporary and is gone at the end of this statement. Its port was in use by
    // the test a moment ago and nothing listens on it now, so the connection is refused instead of
    // timing out.
    const int closedPort = testsupport::LoopbackListener().port();
    const auto passed = std::make_shared<BoolValue>();
    auto unreachable = std::make_shared<scenarioScript::minigame::DisplayMiniGame>();
    auto address = std::make_shared<scenarioScript::minigame::MiniGameValue>();
    address->setValue("http://127.0.0.1:" + std::to_string(closedPort) + "/minigame.html");
    unreachable->setParameter(0, ScriptValue(address));
    unreachable->setParameter(1, ScriptValue(passed));
    start(unreachable);
    ASSERT_TRUE(waitFor([&] { return completions == 1; })) << logged();
    EXPECT_TRUE(log.mentions("warning", "/minigame.html\" could not be shown: the page could not be loaded: "));
    EXPECT_TRUE(nonePaused());

    // This list has a start page only. Its outcome "stay" leaves the page open, so the action is
    // still under way when the browser is killed.
    auto list = std::make_shared<scenarioScript::poi::ListOfPOIValue>();
    list->setExtName("dying-" + run());
    list->setStartUrl(poi("start", "stay"));
    auto dying = std::make_shared<scenarioScript::poi::DisplayListOfPOI>();
    dying->setParameter(0, ScriptValue(list));
    start(dying);
    ASSERT_TRUE(waitFor([&] { return !visited().empty(); })) << logged();
    EXPECT_TRUE(allPaused());
    // The page's own browser, the only one running by now.
    const auto browser = testsupport::childNamed(::getpid(), platform::web::BrowserProcess::command());
    ASSERT_TRUE(browser.has_value());
    const auto asked = visited().size();
    ASSERT_EQ(::kill(*browser, SIGKILL), 0);
    // Even before it came, the page is asked for again in a new browser, the pupil still before it.
    ASSERT_TRUE(waitFor([&] { return visited().size() > asked; })) << logged();
    EXPECT_TRUE(log.mentions("warning",
                             "/poi.html?run=***&name=***&outcomes=***&device=***&openedFrom=***&rand=***\" "
                             "is opened again in a new web browser"))
        << logged();
    // Still the one completion of the unreachable page: losing the browser does not end the list's
    // action. The fixture's destructor lets go of it.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(allPaused());
}

// A page whose script never lets go is closed with a line naming it, and its action ends as for a page that
// fails: the player is never left waiting for it.
TEST_F(WebPagesBrowserTest, APageThatStopsAnsweringEndsItsActionWithALogLine) {
    // The document arrives and is parsed before the loop starts, so the page is reached and then
    // stops answering, a different failure from an address that cannot be loaded.
    server.route("/spinning.html",
                 HttpResponse(200,
                              "<!DOCTYPE html><html><body><script>addEventListener('DOMContentLoaded', () => "
                              "{ for (;;) {} });</script></body></html>",
                              {{"Content-Type", "text/html; charset=utf-8"}}));
    const auto passed = std::make_shared<BoolValue>();
    auto spinning = std::make_shared<scenarioScript::minigame::DisplayMiniGame>();
    auto address = std::make_shared<scenarioScript::minigame::MiniGameValue>();
    address->setValue(server.url("/spinning.html"));
    spinning->setParameter(0, ScriptValue(address));
    spinning->setParameter(1, ScriptValue(passed));
    // The short limit is meant for this one wait. The result is put aside in a variable so that
    // the limit can be lifted before anything is asserted. The 1500 ms return as "1.5 s" in the
    // log line.
    auto limit = std::make_unique<testsupport::ScopedPageWatchLimit>(std::chrono::milliseconds(1500));
    start(spinning);
    const bool ended = waitFor([&] { return completions == 1; });
    limit.reset();
    ASSERT_TRUE(ended) << logged();
    EXPECT_TRUE(log.mentions("warning", "did not answer within 1.5 s and was closed")) << logged();
    EXPECT_TRUE(log.mentions("warning", "could not be shown: the page stopped answering")) << logged();
    EXPECT_TRUE(nonePaused());
}

} // namespace
} // namespace web
