#include "platform/app/ProgramLaunch.h"

#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/InvokeEvent.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using platform::MainLoop;
using platform::app::ProgramLaunch;
using platform::app::RunOptions;
using platform::desktop::NativeApplication;
using platform::events::Event;
using platform::events::InvokeEvent;

namespace {

RunOptions options(std::vector<std::string_view> args) {
    std::string error;
    auto parsed = RunOptions::parse(args, error);
    EXPECT_TRUE(parsed.has_value()) << error;
    return parsed.value_or(RunOptions());
}

// One program: its application object, writing down its launches, in a runtime folder of the test's own.
class ProgramLaunchTest : public ::testing::Test {
protected:
    ProgramLaunchTest() {
        environment.set("XDG_RUNTIME_DIR", home.home().string());
        application.addEventListener(InvokeEvent::INVOKE, [this](Event& event) {
            const auto& invoke = dynamic_cast<InvokeEvent&>(event);
            std::string text = invoke.reason();
            for (const auto& argument : invoke.arguments()) {
                text += " " + argument;
            }
            launches.push_back(text);
        });
    }

    testsupport::TempHome home;
    testsupport::ScopedEnvironment environment;
    MainLoop loop;
    NativeApplication application{loop};
    ProgramLaunch launch{application, "game", loop};
    std::vector<std::string> launches;
};

TEST_F(ProgramLaunchTest, ThePositionalAddressIsTheFirstLaunchAndALaterLaunchJoinsTheGame) {
    std::string message;
    EXPECT_FALSE(launch.begin(options({"skerrowin://play?callback=a%20b&scenar=x"}), message).has_value());
    testsupport::runFrames(loop, 2);
    EXPECT_EQ(launches, std::vector<std::string>{"openUrl skerrowin://play?callback=a%20b&scenar=x"});

    // Another program started by a second link: it hands its address over and ends.
    auto later = std::async(std::launch::async, [] {
        MainLoop itsLoop;
        NativeApplication itsApplication(itsLoop);
        ProgramLaunch itsLaunch(itsApplication, "game", itsLoop);
        std::string itsMessage;
        const auto code = itsLaunch.begin(options({"skerrowin://play?scenar=y"}), itsMessage);
        return std::make_pair(code, itsMessage);
    });
    ASSERT_TRUE(testsupport::runUntil(loop, [&] { return launches.size() == 2; }));
    const auto [code, laterMessage] = later.get();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(laterMessage, "the running game takes this launch");
    EXPECT_EQ(launches[1], "openUrl skerrowin://play?scenar=y");
}

TEST_F(ProgramLaunchTest, AHeadlessRunKeepsToItself) {
    std::string message;
    EXPECT_FALSE(launch.begin(options({"--headless"}), message).has_value());
    ProgramLaunch second(application, "game", loop);
    EXPECT_FALSE(second.begin(options({"--headless", "play?scenar=x"}), message).has_value());
    testsupport::runFrames(loop, 2);
    EXPECT_EQ(launches, (std::vector<std::string>{"standard", "standard play?scenar=x"}));
}

// Outside a desktop session each launch is a game of its own, which is no fault; a runtime folder that others may
// enter is one.
TEST_F(ProgramLaunchTest, WithoutARuntimeFolderTheGameRunsAlone) {
    const auto shared = home.home() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all);
    const struct {
        std::optional<std::string> folder;
        std::string level;
        std::string text;
    } cases[] = {
        {std::nullopt, "info",
         "later launches start games of their own: XDG_RUNTIME_DIR is not set (a desktop session sets it to the "
         "user's runtime folder)"},
        {shared.string(), "warning",
         "later launches cannot reach this game: XDG_RUNTIME_DIR \"" + shared.string() + "\" is not this user's alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.folder) {
            environment.set("XDG_RUNTIME_DIR", *c.folder);
        } else {
            environment.unset("XDG_RUNTIME_DIR");
        }
        launches.clear();
        testsupport::RecordingDiagnostics diagnostics;
        ProgramLaunch alone(application, "game", loop);
        std::string message;
        EXPECT_FALSE(alone.begin(options({"skerrowin://play"}), message).has_value());
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].level, c.level);
        EXPECT_EQ(diagnostics.lines[0].text, c.text);
        testsupport::runFrames(loop, 2);
        EXPECT_EQ(launches, std::vector<std::string>{"openUrl skerrowin://play"});
    }
}

} // namespace
