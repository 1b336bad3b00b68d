#include "platform/net/NavigateToURL.h"

#include "platform/MainLoop.h"
#include "platform/app/StageRunner.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

using platform::desktop::NativeApplication;
using platform::net::navigateToURL;
using platform::net::URLRequest;

namespace {

// An opener that writes down each address it is given, in place of the desktop's.
class NavigateToURLTest : public ::testing::Test {
protected:
    NavigateToURLTest() : opened(home.home() / "opened.txt") {
        const auto opener = home.home() / "opener";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        ::chmod(opener.c_str(), 0700);
        platform::net::setBrowserOpener(opener.string());
    }
    ~NavigateToURLTest() override { platform::net::setBrowserOpener("xdg-open"); }

    // What the opener wrote down, once it has written `lines` lines (or a guard time has passed).
    // An opener of the test's own, the script's text in a file of the home.
    std::string script(const char* name, const std::string& text) const {
        const auto path = home.home() / name;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0700);
        return path.string();
    }

    std::string openedText(std::size_t lines) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string text;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream file(opened);
            std::stringstream content;
            content << file.rdbuf();
            text = content.str();
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    testsupport::TempHome home;
    std::filesystem::path opened;
    platform::MainLoop loop;
};

TEST_F(NavigateToURLTest, OnlyHttpAndHttpsAddressesAreEverOpened) {
    NativeApplication application(loop);
    application.setWindowed(true);
    testsupport::RecordingDiagnostics diagnostics;
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "skerrowin://play?token=secret",
                                "ftp://files.example/a", "relative/page.html", "", "-x http://a"}) {
        EXPECT_FALSE(navigateToURL(URLRequest(refused), "_self")) << refused;
    }
    EXPECT_EQ(diagnostics.lines[2].text,
              "navigateToURL refuses \"skerrowin://play\": only http and https addresses are opened");
    EXPECT_EQ(diagnostics.lines.size(), 7u);

    EXPECT_FALSE(navigateToURL(URLRequest("https://platform.example/e\x01nd"), "_self"));
    EXPECT_EQ(diagnostics.lines.back().text,
              "navigateToURL refuses \"https://platform.example/e\x01nd\": a control character in the address");

    // The opener runs for the allowed addresses only, each given as one argument, as the browser reads it.
    EXPECT_TRUE(navigateToURL(URLRequest("HTTPS://platform.example/end?session=1&a=b c"), "_self"));
    EXPECT_EQ(openedText(1), "https://platform.example/end?session=1&a=b c\n");
    EXPECT_TRUE(navigateToURL(URLRequest("http://platform.example\\a\\..\\ne\txt\n ")));
    EXPECT_EQ(openedText(2), "https://platform.example/end?session=1&a=b c\nhttp://platform.example/next\n");
}

TEST_F(NavigateToURLTest, AHeadlessRunOpensNothingAndSaysSo) {
    testsupport::RecordingDiagnostics diagnostics;
    EXPECT_FALSE(navigateToURL(URLRequest("https://platform.example/end?token=secret"), "_self"));
    NativeApplication application(loop);
    EXPECT_FALSE(navigateToURL(URLRequest("https://platform.example/end#part"), "_self"));
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    for (const auto& line : diagnostics.lines) {
        EXPECT_EQ(line.level, "info");
        EXPECT_EQ(line.text, "no window: \"https://platform.example/end\" is not opened in a browser");
    }

    // Proof that nothing ran: a later allowed address is the opener's first.
    application.setWindowed(true);
    EXPECT_TRUE(navigateToURL(URLRequest("https://platform.example/after")));
    EXPECT_EQ(openedText(1), "https://platform.example/after\n");
}

// No browser, or one that refuses to start, is told in an error line, at once or from a gap once the opener
// has failed; the query's secrets stay out of it.
TEST_F(NavigateToURLTest, AnOpenerThatFailsLeavesAnErrorLineNamingTheAddress) {
    NativeApplication application(loop);
    application.setWindowed(true);
    const auto failing = script("failing", "#!/bin/sh\nexit 3\n");
    const auto broken = script("broken", "#!/no/such/shell\n");
    const struct {
        std::string opener;
        bool started;
        std::string error;
    } cases[] = {
        {failing, true, "\"https://portal.example/end\" cannot be opened: \"" + failing + "\" failed with code 3"},
        {broken, true, "\"https://portal.example/end\" cannot be opened: \"" + broken + "\" failed with code 127"},
        {"no-such-opener-anywhere", false,
         "\"https://portal.example/end\" cannot be opened: no program \"no-such-opener-anywhere\" to open it with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        testsupport::RecordingDiagnostics diagnostics;
        platform::net::setBrowserOpener(c.opener);
        EXPECT_EQ(navigateToURL(URLRequest("https://portal.example/end?token=secret"), "_self"), c.started);
        EXPECT_TRUE(testsupport::runUntil(loop, [&] { return application.watchedChildren() == 0; }));
        ASSERT_EQ(diagnostics.lines.size(), 1u);
        EXPECT_EQ(diagnostics.lines[0].level, "error");
        EXPECT_EQ(diagnostics.lines[0].text, c.error);
    }
}

// The opener is watched from the gaps: the game's frames go on while it runs (xdg-open waits for the browser it
// starts), and the game's end waits for it, so that its failure still makes its line.
TEST_F(NavigateToURLTest, TheFramesGoOnWhileTheOpenerRunsAndTheEndWaitsForIt) {
    NativeApplication application(loop);
    application.setWindowed(true);
    platform::net::setBrowserOpener(script("slow", "#!/bin/sh\nsleep 3\nexit 3\n"));
    testsupport::RecordingDiagnostics diagnostics;
    platform::display::Stage stage(loop);
    platform::app::StageRunner runner(stage, loop);
    int ends = 0;
    application.setExitHandler([&](int) {
        ++ends;
        runner.stop();
    });
    // As the game ends: the end's page opened, then the end asked for, in the first frame.
    runner.setFrameShown([&](std::int64_t frames) {
        if (frames == 1) {
            navigateToURL(URLRequest("https://portal.example/end"), "_self");
            application.exit(0);
        }
    });
    const auto result = runner.run(std::nullopt);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text, "\"https://portal.example/end\" cannot be opened: \"" + home.home().string() +
                                             "/slow\" failed with code 3");
    // Three seconds of frames, at the least a few even on a machine many times too busy for its sixty a second.
    EXPECT_GE(result.frames - 1, 10);
}

} // namespace
