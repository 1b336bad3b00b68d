/*
 * Checks the ProfilerContent panel by handing it figures directly, without the profiler that would
 * measure them. Its update method fills the labels and draws the graphs from the two sample lists,
 * while the inspector turns a dotted path typed into its field into a property value read from the
 * root sprite. The panel is a display object and follows the stage width as long as it is on the
 * stage.
 */
#include "quorvent/standard/debug/utils/ProfilerContent.h"

#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace quorvent::standard::debug::utils {
namespace {

class ProfilerContentTest : public testing::Test {
protected:
    // The frame rate and width set here are what the inspector reads back. The root has to be on
    // the stage, since paths such as "stage.frameRate" and "parent.stageWidth" start from it.
    void SetUp() override {
        loop.setFrameRate(60);
        stage->setSize(400, 300);
        stage->addChild(root);
    }

    // The two parameters are the figures that decide whether the extremes appear. Of the fixed
    // ones, 0 and 60 are the lowest and highest rate, 58 the current rate, 46.08 the memory and
    // 57.9 the average; the last 60 is the number of samples the graph has room for.
    void update(double runningTime = 5, double maxMem = 50) {
        content->update(runningTime, 0, 60, 40, maxMem, 58, 46.08, 57.9, fpsList, memList, 60);
    }

    // Sets the path and runs the inspector without waiting for a frame. The suffix reports the
    // colour of the input text: blue for a path that resolved, and "(pink)" for whatever other
    // colour it has.
    std::string inspect(const std::string& path) {
        auto input = content->inspectInputTxt();
        input->setText(path);
        content->updateInspector();
        return content->infoTxtBx()->text() + (input->defaultTextFormat().color == 0x99CCFFu ? " (blue)" : " (pink)");
    }

    platform::MainLoop loop;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(loop);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<ProfilerContent> content = std::make_shared<ProfilerContent>(root);
    std::deque<std::int32_t> fpsList;
    std::deque<double> memList;
};

TEST_F(ProfilerContentTest, TextsShowTheRatesAndTheExtremesOnlyAfterASecond) {
    update(0.5);
    // The average of 57.9 is cut to 57, not rounded.
    EXPECT_EQ(content->fpsLabel().text(), "58 FPS\n57 Avg");
    EXPECT_EQ(content->memLabel().text(), "46.08 Mb");
    EXPECT_EQ(content->maxFpsTxtBx().text(), "");
    // Enough time has passed here, but a memory maximum of 0 also holds the extremes back.
    update(5, 0);
    EXPECT_EQ(content->maxFpsTxtBx().text(), "");
    update();
    EXPECT_EQ(content->minFpsTxtBx().text(), "0");
    EXPECT_EQ(content->maxFpsTxtBx().text(), "60");
    EXPECT_EQ(content->maxMemTxtBx().text(), "50");
    // Right-anchored from x = 60 with the field's 4 pixels of margins: the text ends just left of the axis.
    EXPECT_NEAR(content->maxFpsTxtBx().x() + content->maxFpsTxtBx().width(), 64, 0.5);
}

TEST_F(ProfilerContentTest, TheInspectorResolvesDottedPathsFromTheRoot) {
    // The inspector row makes the box 20 taller than the 100 of a panel without a root.
    EXPECT_EQ(content->boxHeight(), 120);
    EXPECT_EQ(inspect("stage.frameRate"), "60 (blue)");
    EXPECT_EQ(inspect("nothing.frameRate"), " (pink)");
    EXPECT_EQ(inspect("stage."), " (pink)");
    EXPECT_EQ(inspect(".stage"), " (pink)");
    EXPECT_EQ(inspect("visible"), "true (blue)");
    // The root's parent is the stage, so this reads its width. One step further there is no
    // parent, and the path fails without an error.
    EXPECT_EQ(inspect("parent.stageWidth"), "400 (blue)");
    EXPECT_EQ(inspect("parent.parent.x"), " (pink)");
    update();
    EXPECT_EQ(content->infoTxtBx()->text(), "");
    EXPECT_EQ(content->inspectInputTxt()->type(), platform::text::TextFieldType::input);
}

TEST_F(ProfilerContentTest, GraphsEndAtTheRightOfTheAxisAndFollowTheStageWidth) {
    ProfilerContent plain(nullptr);
    // A null root means no inspector: the lower box and no input field.
    EXPECT_EQ(plain.boxHeight(), 100);
    EXPECT_EQ(plain.inspectInputTxt(), nullptr);

    stage->addChild(content);
    EXPECT_EQ(content->box().width(), 400);
    fpsList = {30, 60};
    memList = {40, 50};
    update();
    // GW = 400 - 80 = 320, step 320 / 59: the newest sample at x = 320 (stage x 385), the maximum 35 up.
    const auto fps = content->fpsGraph().graphics().bounds(false);
    // Two samples span a single step of 320 / 59, about 5.42, so the line runs from about 314.58
    // to 320. The y is negative because the graph is drawn upwards from its axis: 60 of a maximum
    // of 60 gives the full 35.
    EXPECT_NEAR(fps.x + fps.width, 320, 0.01);
    EXPECT_NEAR(fps.width, 320.0 / 59, 0.01);
    EXPECT_NEAR(fps.y, -35, 0.01);
    stage->setSize(300, 300);
    EXPECT_EQ(content->box().width(), 300);
    // Off the stage the panel stops following it, so the width stays at 300 although the stage
    // grows to 600.
    stage->removeChild(content.get());
    stage->setSize(600, 300);
    EXPECT_EQ(content->box().width(), 300);
}

} // namespace
} // namespace quorvent::standard::debug::utils
