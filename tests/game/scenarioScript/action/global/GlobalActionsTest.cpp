// The actions that steer the scenario as a whole: module change in the sample game, and the game's end.
#include "game/Application.h"
#include "game/scenarioScript/action/global/ChangeModule.h"
#include "game/scenarioScript/action/global/EndGame.h"
#include "game/util/CallbackData.h"
#include "game/util/ExternalConfiguration.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/net/NavigateToURL.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "support/FakeTrackerPage.h"
#include "support/GameFixtures.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace scenarioScript::action::global {
namespace {

using testsupport::scripts::textValue;

using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionString::StringValue;
using quorvent::standard::file::configuration::Parameters;
using testsupport::scripts::made;

// The sample game, its first module running.
class ChangeModuleTest : public testing::Test {
protected:
    // Frames run until the application reports that it is playing, so a current module can be
    // read. gtest's fatal ASSERT macros cannot be used in a constructor; a failed wait is recorded
    // and the test body still runs.
    ChangeModuleTest() {
        EXPECT_TRUE(app.frameUntil([this] { return app->playing(); }));
    }

    [[nodiscard]] std::string currentModule() const {
        return app->skerrowinEngine->scriptSystem->getCurrentProject()->getCurrentModule()->name;
    }

    // Declared before the application, so it is built first and destroyed last, and can hold what
    // the application logs while starting and ending.
    testsupport::RecordingLog log;
    testsupport::game::ScopedApplication app{QUORVENT_CONTENT};
};

TEST_F(ChangeModuleTest, TheNewModuleStartsBeforeTheActionCompletes) {
    // A line break from the script file reaches the same module; the message shows the name as given.
    auto action = made<ChangeModule>(textValue("Cellar\n"));
    bool traced = false;
    int completions = 0;
    // The log is searched inside the handler: a trace written after the completion would leave
    // traced false, so the flag tells the order and not just the presence of the message.
    action->completed.add([&] {
        ++completions;
        traced = log.contains("verbose", "trace script : cellar reached");
    });
    action->execute();
    // The change may need frames after execute(). If the completion never comes, ASSERT ends the
    // test, as the checks below would read a state not reached.
    ASSERT_TRUE(app.frameUntil([&completions] { return completions > 0; }));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(traced) << "the module's Start ran before the completion";
    EXPECT_EQ(currentModule(), "Cellar");
    EXPECT_TRUE(log.contains("info", "Script module ready : Cellar\n. Call trigger start."));
}

// The script system falls back on the project's default module, the gate's, and says so.
TEST_F(ChangeModuleTest, AnUnknownModuleIsToldAndTheGameStaysAtTheGate) {
    auto action = made<ChangeModule>(textValue("Attic"));
    int completions = 0;
    action->completed.add([&completions] { ++completions; });
    action->execute();
    ASSERT_TRUE(app.frameUntil([&completions] { return completions > 0; }));
    // A name the project doesn't have still brings one completion, so a scenario waiting on the
    // action goes on, now in the default module.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.contains("error",
                             "The module \"Attic\" doesn't exist in project \"Sample\". Changing to default "
                             "module \"SecurityGate\" instead."))
        << log.problems();
    EXPECT_EQ(currentModule(), "SecurityGate");
}

// The game's end over a tracker connected to the learning platform's page, with an opener that writes down
// the addresses it is asked to open, and the portal's address in the configuration.
class EndGameTest : public testing::Test {
protected:
    static constexpr const char* portal = "https://portal.test/student";

    // Connects the tracker step by step: it is initialised on the page's loop, the page loads,
    // lazyConnect asks for the login, and the page answers the login and the start. The page calls
    // are counted last, so that reported() leaves out those made for connecting.
    EndGameTest() : opened(home.home() / "opened.txt") {
        Parameters::global()->setValue("default-end-url", portal);
        const auto opener = home.home() / "opener";
        // A small shell script that appends its first argument and a line break to the file. The
        // stream is a temporary, closed at the end of this statement, so the script is complete on
        // disk before it is made executable.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        ::chmod(opener.c_str(), 0700);
        platform::net::setBrowserOpener(opener.string());
        native.setWindowed(true);
        application.tracker = std::make_shared<util::SkerrowinTracker>(page.loop);
        application.tracker->init();
        page.load();
        application.tracker->lazyConnect("access-7", "code-9", [](const nlohmann::ordered_json&, bool) {});
        page.answer("LoginSkerrowinCallback", "{}", true);
        page.answer("StartCallback", "{}", true);
        connected = page.calls().size();
    }
    // The parameter and the opener belong to the process and not to the fixture: left as they are,
    // they would carry over into tests run later.
    ~EndGameTest() override {
        platform::net::setBrowserOpener("xdg-open");
        Parameters::global()->remove("default-end-url");
    }

    // The page calls made since the tracker connected.
    [[nodiscard]] std::vector<std::string> reported() const {
        // With 5 calls made while connecting and 9 now, the last 4 are returned. The page has to
        // keep its calls in order for this to hold.
        const auto& calls = page.calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(connected), calls.end()};
    }
    // What the opener wrote down, once it has written a line (or a guard time has passed).
    [[nodiscard]] std::string openedText() const {
        // The file is read anew every 10 milliseconds for up to 20 seconds, as the opener writes
        // it in its own time. The script writes the line break last, so finding one means the
        // address is complete. A file not there yet reads as empty and the loop goes on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string written;
        while (std::chrono::steady_clock::now() < deadline && written.find('\n') == std::string::npos) {
            std::ifstream file(opened);
            // A new stream each round, because inserting an unopened or empty file's buffer sets
            // the fail bit, which would stop later insertions.
            std::stringstream content;
            content << file.rdbuf();
            written = content.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return written;
    }
    void launchedWith(const nlohmann::ordered_json& callback) {
        application.externalConfig = std::make_shared<util::ExternalConfiguration>();
        application.externalConfig->callbackData = std::make_shared<util::CallbackData>(callback);
    }

    testsupport::RecordingLog log;
    // The order of these members matters: opened is made from home, and native and application
    // work on the page's loop, so they come after the page and are destroyed before it.
    testsupport::TempHome home;
    std::filesystem::path opened;
    testsupport::FakeTrackerPage page;
    platform::desktop::NativeApplication native{page.loop};
    Application application{Application::RecordOnly{}};
    std::size_t connected = 0;
};

TEST_F(EndGameTest, TheGameCompletedIsFlushedBeforeTheEndPageOpensAndTheProgramExits) {
    EndGame action;
    int completions = 0;
    action.completed.add([&completions] { ++completions; });
    action.execute();
    // The success, the score and the completed trace go out before the flush, and the action is
    // then still waiting. The completion and the exit code come within the answer to the flush,
    // without a frame being run.
    EXPECT_EQ(reported(),
              (std::vector<std::string>{R"(AddExtension("success", "true"))", R"(AddExtension("score", "1"))",
                                        R"(ActionTrace("completed", "game", "Game/SkerrowinQuorvent"))", "Flush()"}));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(native.exitCode().has_value());
    page.answer("FlushCallback", "{}", true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(native.exitCode(), 0);
    EXPECT_EQ(openedText(), std::string(portal) + "\n");
}

// A page that never answers keeps the game no longer than about three seconds.
TEST_F(EndGameTest, AFlushNeverAnsweredIsGivenUpAfterTheWait) {
    EndGame action;
    int completions = 0;
    action.completed.add([&completions] { ++completions; });
    action.execute();
    // Both sides of the limit are tested: at 2999 milliseconds a frame changes nothing, and 1 more
    // makes 3000, at which the next frame gives up the flush. The clock is moved by hand, so the
    // test need not wait.
    page.clock->advance(2999);
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(completions, 0);
    page.clock->advance(1);
    platform::MainLoop::instance().runFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(native.exitCode(), 0);
    // A late answer changes nothing.
    page.answer("FlushCallback", "{}", true);
    EXPECT_EQ(completions, 1);
}

// A tracker that is not connected could send nothing before the end: the game does not wait for it.
TEST(EndGameUntrackedTest, WithoutAConnectedTrackerTheGameEndsAtOnce) {
    // Each case pairs a name for the failure message with a function that takes a fresh tracker to
    // one state short of connected.
    const std::vector<
        std::pair<std::string, std::function<void(util::SkerrowinTracker&, testsupport::FakeTrackerPage&)>>>
        cases{
            {"the login on its way",
             [](util::SkerrowinTracker& tracker, testsupport::FakeTrackerPage&) {
                 tracker.lazyConnect("access-7", "code-9", nullptr);
             }},
            {"the login refused",
             [](util::SkerrowinTracker& tracker, testsupport::FakeTrackerPage& page) {
                 tracker.lazyConnect("access-7", "code-9", nullptr);
                 page.answer("LoginSkerrowinCallback", "{}", false);
             }},
            {"no player to log in",
             [](util::SkerrowinTracker& tracker, testsupport::FakeTrackerPage&) { tracker.withoutLogin(); }},
        };
    for (const auto& [name, reach] : cases) {
        SCOPED_TRACE(name);
        // Built anew for each case, so an exit code or a page call from one cannot pass for a
        // result of the next. The fixture above would not do, as its constructor connects the
        // tracker.
        testsupport::RecordingLog log;
        testsupport::FakeTrackerPage page;
        platform::desktop::NativeApplication native{page.loop};
        Application application{Application::RecordOnly{}};
        application.tracker = std::make_shared<util::SkerrowinTracker>(page.loop);
        application.tracker->init();
        page.load();
        reach(*application.tracker, page);
        EndGame action;
        int completions = 0;
        action.completed.add([&completions] { ++completions; });
        action.execute();
        // Checked right after execute(), with no answer from the page and no frame in between.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(native.exitCode(), 0);
        EXPECT_EQ(std::ranges::count(page.calls(), "Flush()"), 0);
    }
}

TEST_F(EndGameTest, TheEndAddressIsTheLaunchsUnlessItHasNone) {
    EXPECT_EQ(EndGame::endAddress(), portal);
    launchedWith({{"endUrl", "https://platform.test/done?run=7"}});
    EXPECT_EQ(EndGame::endAddress(), "https://platform.test/done?run=7");
    // The callback data stays and just its address is emptied: an empty text counts as no address,
    // so the configured one is used again.
    application.externalConfig->callbackData->endUrl = "";
    EXPECT_EQ(EndGame::endAddress(), portal);
}

// Without an end address the game only ends; with one that no browser can show, it ends all the same and the
// log names the address, without its query.
TEST_F(EndGameTest, TheGameEndsWithoutAnEndAddressOrABrowser) {
    const struct {
        const char* endUrl;
        // Null leaves the fixture's opener in place. If that one were called it would create the
        // opened file, which the check after the loop rules out.
        const char* opener;
        const char* level;
        std::string line;
    } cases[] = {
        {"", nullptr, "info", EndGame::noEndAddress},
        {"https://portal.test/student?token=secret", "no-such-browser-opener", "error",
         "\"https://portal.test/student\" cannot be opened: no program \"no-such-browser-opener\" to open it with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endUrl);
        Parameters::global()->setValue("default-end-url", c.endUrl);
        if (c.opener != nullptr) {
            platform::net::setBrowserOpener(c.opener);
        }
        testsupport::RecordingLog endLog;
        EndGame action;
        int completions = 0;
        action.completed.add([&completions] { ++completions; });
        action.execute();
        page.answer("FlushCallback", "{}", true);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(native.exitCode(), 0);
        EXPECT_TRUE(endLog.contains(c.level, c.line)) << endLog.problems();
        EXPECT_FALSE(endLog.mentions(c.level, "secret"));
    }
    EXPECT_FALSE(std::filesystem::exists(opened));
}

TEST_F(EndGameTest, ParametersAreRefusedOneByOne) {
    EndGame action;
    action.setParameter(0, ScriptValue("x"));
    action.setParameter(1, ScriptValue(2.0));
    std::size_t errors = 0;
    // The whole log is counted, set-up included, so the 2 stands for one error for each refused
    // index and none from connecting.
    for (const auto& entry : log.entries()) {
        errors += entry.criticality == "error" ? 1 : 0;
    }
    EXPECT_EQ(errors, 2u) << log.problems();
}

} // namespace
} // namespace scenarioScript::action::global
