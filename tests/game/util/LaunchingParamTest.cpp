#include "game/util/LaunchingParam.h"

#include "game/ui/DialogBubble.h"
#include "game/ui/DialogPopUp.h"
#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/MovieClip.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/gui/popUp/nodes/PopUpNode.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/GameScreens.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::desktop::NativeApplication;
using util::LaunchingParam;
using Params = LaunchingParam::Params;

TEST(LaunchingParamTest, AQueryDecodesIntoPairs) {
    const struct {
        const char* query;
        Params params;
    } cases[] = {
        {"callback=a%20b&scenar=x+y", {{"callback", "a b"}, {"scenar", "x y"}}},
        {"k=1&k=2", {{"k", "2"}}},
        {"flag&x=", {{"flag", ""}, {"x", ""}}},
        {"a=b=c", {{"a", "b"}}},
        {"", {{"", ""}}},
        {"a&&b", {{"a", ""}, {"", ""}, {"b", ""}}},
        {"%C3%A9t%C3%A9=%E2%82%AC+1", {{"été", "€ 1"}}},
        {"q?r=1", {{"q?r", "1"}}},
        {"plus=%2B&amp=%26", {{"plus", "+"}, {"amp", "&"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchingParam::checkParams(c.query), c.params) << c.query;
    }
}

TEST(LaunchingParamTest, APairThatIsNotCorrectlyPercentEncodedIsLeftOut) {
    testsupport::RecordingLog log;
    EXPECT_EQ(LaunchingParam::checkParams("a=%zz&b=1&%E2=2&c=%C3"), (Params{{"b", "1"}}));
    EXPECT_TRUE(log.contains("warning", "The launch parameter \"a\" is not correctly percent-encoded: left out"));
    EXPECT_TRUE(log.contains("warning", "A launch parameter's name is not correctly percent-encoded: left out"));
    EXPECT_TRUE(log.contains("warning", "The launch parameter \"c\" is not correctly percent-encoded: left out"));
}

TEST(LaunchingParamTest, WithoutThePlatformApplicationTheAnswerIsNoneAtOnce) {
    ASSERT_EQ(NativeApplication::nativeApplication(), nullptr);
    LaunchingParam param;
    int calls = 0;
    std::optional<Params> answer = Params{{"x", "y"}};
    param.check([&](std::optional<Params> params) {
        ++calls;
        answer = std::move(params);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, std::nullopt);
}

// The program's application object, its first launch, and the game's screens for the relaunch pop-up.
class LaunchingParamLaunchTest : public testing::Test {
protected:
    // Launches with these arguments after that time, then runs the frames that deliver the launch: a frame
    // sees the listener, the gap of the next one delivers.
    void launch(std::vector<std::string> arguments, double afterMs = 1000.0 / 60) {
        native.invoke(std::move(arguments));
        screens.frame(afterMs);
        screens.frame(0);
    }
    void check() {
        param.check([this](std::optional<Params> params) {
            ++calls;
            answer = std::move(params);
        });
    }
    // The relaunch pop-up's line, or none when no pop-up is open.
    std::optional<std::string> popUpLine() {
        screens.frame(1);
        auto* node = screens.popUps().currentPopUp();
        if (node == nullptr) {
            return std::nullopt;
        }
        auto* dialog = dynamic_cast<ui::DialogPopUp*>(node->popUp);
        if (dialog == nullptr || dialog->bubble() == nullptr) {
            return "";
        }
        return quorvent::tools::assets::Clip::tf(dialog->bubble()->skin.get(), "content")->text();
    }

    // The pop-ups in the engine, open or not.
    int popUpCount() {
        int count = 0;
        screens.game.engine().getNodeList<quorvent::gui::popUp::nodes::PopUpNode>().forEach(
            [&](quorvent::gui::popUp::nodes::PopUpNode&) { ++count; });
        return count;
    }

    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    NativeApplication native;
    LaunchingParam param;
    int calls = 0;
    std::optional<Params> answer;
};

TEST_F(LaunchingParamLaunchTest, TheFirstLaunchGivesItsQueryOnce) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<Params> params;
    } cases[] = {
        {{"skerrowin://play?callback=a%20b&scenar=x+y"}, Params{{"callback", "a b"}, {"scenar", "x y"}}},
        {{"p?q?r=1", "second"}, Params{{"q?r", "1"}}},
        {{"scenar=s.xml&externs=e.json"}, Params{{"scenar", "s.xml"}, {"externs", "e.json"}}},
        {{}, std::nullopt},
        {{std::string(LaunchingParam::maxArgumentBytes - 2, 'a') + "?k"}, Params{{"k", ""}}},
        {{"skerrowin://play?k=" + std::string(LaunchingParam::maxArgumentBytes, 'a')}, std::nullopt},
    };
    for (const auto& c : cases) {
        LaunchingParam fresh;
        int freshCalls = 0;
        std::optional<Params> freshAnswer = Params{};
        fresh.check([&](std::optional<Params> params) {
            ++freshCalls;
            freshAnswer = std::move(params);
        });
        EXPECT_EQ(freshCalls, 0);
        launch(c.arguments);
        EXPECT_EQ(freshCalls, 1);
        EXPECT_EQ(freshAnswer, c.params);
        EXPECT_FALSE(std::isnan(fresh.firstInvokeStamp()));
        launch(c.arguments);
        EXPECT_EQ(freshCalls, 1);
    }
    EXPECT_TRUE(log.contains("warning", "The launch address is longer than 16384 bytes: its parameters are ignored"));
}

TEST_F(LaunchingParamLaunchTest, LaunchesAreLoggedWithTheirQueryValuesMasked) {
    check();
    launch({"skerrowin://play?callback=https%3A%2F%2Fplatform.test%2Fcb%3Ftoken%3Dsecret", "--x"});
    launch({"skerrowin://play?token=secret"});
    EXPECT_TRUE(
        log.contains("verbose", "first invoke, reason : openUrl, arguments : skerrowin://play?callback=*** | --x | "));
    EXPECT_TRUE(log.contains("verbose", "invoke, reason : openUrl, args : skerrowin://play?token=*** | "));
    EXPECT_FALSE(log.mentions("verbose", "secret"));
}

TEST_F(LaunchingParamLaunchTest, OnlyAnAddressLaunchLaterThanTenSecondsShowsTheRelaunchPopUp) {
    // Milliseconds after the first launch, in order.
    const struct {
        std::vector<std::string> arguments;
        int afterMs;
        bool shown;
    } cases[] = {
        {{"skerrowin://play?scenar=other.xml"}, 2000, false},
        {{"skerrowin://play?scenar=other.xml"}, 10000, false},
        {{"--standard"}, 10500, false},
        {{}, 10600, false},
        {{"skerrowin://play?scenar=other.xml"}, 10700, true},
    };
    check();
    launch({"skerrowin://play?scenar=first.xml"}, 20);
    const double first = param.firstInvokeStamp();
    int elapsedMs = 0;
    for (const auto& c : cases) {
        launch(c.arguments, c.afterMs - elapsedMs);
        EXPECT_EQ(popUpLine().has_value(), c.shown) << c.afterMs;
        elapsedMs = c.afterMs + 1;
    }
    EXPECT_EQ(popUpLine(), std::string(LaunchingParam::relaunchText));
    EXPECT_EQ(param.firstInvokeStamp(), first);
    EXPECT_EQ(answer, (Params{{"scenar", "first.xml"}}));
    EXPECT_EQ(calls, 1);
}

// A local program flooding the game with launches gets one pop-up up at a time; once the player has closed it,
// the next launch asks again.
TEST_F(LaunchingParamLaunchTest, LaterLaunchesWhileTheRelaunchPopUpIsUpAddNothing) {
    check();
    launch({"skerrowin://play?scenar=first.xml"}, 20);
    screens.frame(LaunchingParam::relaunchDelay * 1000);
    for (int frame = 0; frame < 300; ++frame) {
        for (int launch = 0; launch < 10; ++launch) {
            native.invoke({"skerrowin://play?scenar=flood.xml"});
        }
        screens.frame();
    }
    EXPECT_EQ(popUpCount(), 1);
    EXPECT_EQ(popUpLine(), std::string(LaunchingParam::relaunchText));

    auto* shown = screens.popUps().currentPopUp()->popUp;
    screens.frame(ui::DialogPopUp::tapDelayMs);
    platform::events::MouseEvent click(platform::events::MouseEvent::CLICK);
    quorvent::tools::assets::Clip::display(shown->skin.get(), "bg")->dispatchEvent(click);
    for (int frame = 0; frame < 60 && popUpCount() > 0; ++frame) {
        screens.frame();
    }
    EXPECT_EQ(popUpCount(), 0);
    launch({"skerrowin://play?scenar=again.xml"});
    EXPECT_EQ(popUpCount(), 1);
    EXPECT_EQ(popUpLine(), std::string(LaunchingParam::relaunchText));
}

} // namespace
