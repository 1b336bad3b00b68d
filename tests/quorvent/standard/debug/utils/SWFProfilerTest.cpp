/*
 * Runs the static SWFProfiler on a virtual clock and looks at its shared state after chosen
 * frames. Frames are counted as the main loop runs them, and the first one in a new whole second
 * turns the count into a sample. The panel, its menu caption and its place on the stage are driven
 * by show and hide. The state outlives a test, so the fixture resets it.
 */
#include "quorvent/standard/debug/utils/SWFProfiler.h"

#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/system/System.h"
#include "platform/text/TextField.h"
#include "platform/ui/ContextMenuItem.h"
#include "quorvent/standard/debug/utils/ProfilerContent.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvent::standard::debug::utils {
namespace {

class SWFProfilerTest : public testing::Test {
protected:
    // The profiler divides by 1024 and then by 1000: 47185920 / 1024 = 46080, which gives the
    // 46.08 expected below.
    void SetUp() override { platform::system::System::setMemoryOverride(47185920); }
    void TearDown() override {
        SWFProfiler::reset();
        platform::system::System::setMemoryOverride(std::nullopt);
    }

    // Advances the clock to the millisecond, then runs one frame.
    void frameAt(double ms) {
        // The clock moves by a difference, so the current time is subtracted to let tests name
        // absolute times. These have to ascend from call to call.
        clock->advance(ms - platform::Clock::current().getTimer());
        platform::MainLoop::instance().runFrame();
    }

    testsupport::ScopedVirtualClock clock;
    testsupport::ScopedStage stage{640, 480};
    const SWFProfiler::State& state = SWFProfiler::state();
};

TEST_F(SWFProfilerTest, SamplesAtTheFirstFrameOfEachNewSecond) {
    clock->advance(12700);
    SWFProfiler::init(nullptr);
    // The second call changes nothing: the box keeps the height of 100 that it has without a root
    // for the inspector.
    SWFProfiler::init(stage->getChildAt(0));
    // Start times are whole seconds, so 12700 ms counts as 12.
    EXPECT_EQ(state.initTime, 12);
    EXPECT_EQ(state.content->boxHeight(), 100);
    EXPECT_DOUBLE_EQ(state.minMem, 46.08);
    frameAt(12800);
    frameAt(12900);
    EXPECT_TRUE(state.fpsList.empty());
    // The frames at 12800 and 12900 fall in second 12 and are just counted. This one opens second
    // 13 and closes the sample with 3 frames, itself included.
    frameAt(13000);
    ASSERT_EQ(state.fpsList.size(), 1u);
    EXPECT_EQ(state.fpsList[0], 3);
    EXPECT_DOUBLE_EQ(state.memList[0], 46.08);
    EXPECT_DOUBLE_EQ(state.maxMem, 46.08);
    EXPECT_EQ(state.maxFps, 3);
    EXPECT_EQ(state.minFps, 0);

    // A pause of several seconds makes one sample of the frames since the last one.
    frameAt(17500);
    ASSERT_EQ(state.fpsList.size(), 2u);
    EXPECT_EQ(state.fpsList[1], 1);
    // Four frames so far over the whole seconds from 12 to 17, so 4 / 5.
    EXPECT_DOUBLE_EQ(SWFProfiler::get_averageFps(), 4 / 5.0);

    // Sixty more samples make 62 in all, but the lists keep 60.
    for (int second = 18; second < 18 + 60; ++second) {
        frameAt(second * 1000);
    }
    EXPECT_EQ(state.fpsList.size(), 60u);
    EXPECT_EQ(state.memList.size(), 60u);

    SWFProfiler::stop();
    SWFProfiler::stop();
    frameAt(80000);
    // 3 + 1 + 60 frames make 64; the frame at 80000 came after the stop and is not counted.
    EXPECT_EQ(state.totalCount, 64);
    // Starting again counts from the current second, 80, with the total back at 0.
    SWFProfiler::start();
    EXPECT_EQ(state.initTime, 80);
    EXPECT_EQ(state.totalCount, 0);
}

TEST_F(SWFProfilerTest, ShowPutsThePanelOnTopAndRefreshesIt) {
    SWFProfiler::init(nullptr);
    auto toggle = std::make_shared<platform::ui::ContextMenuItem>("");
    // The caption is set as soon as the item is handed over, and the second item may be null.
    SWFProfiler::setMenuItems(toggle, nullptr);
    EXPECT_EQ(toggle->caption, "Show Profiler");
    frameAt(1000);
    frameAt(2000);
    frameAt(2500);
    SWFProfiler::show();
    EXPECT_EQ(toggle->caption, "Hide Profiler");
    // The last child is drawn on top. No frame runs between show and these checks, so show itself
    // must fill the labels.
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), state.content);
    EXPECT_EQ(state.content->fpsLabel().text(), "1 FPS\n1 Avg");
    EXPECT_EQ(state.content->memLabel().text(), "46.08 Mb");
    EXPECT_EQ(state.content->box().width(), 640);

    stage->setSize(500, 480);
    EXPECT_EQ(state.content->box().width(), 500);
    SWFProfiler::hide();
    // Hiding takes the panel off the stage but keeps the object in the state.
    EXPECT_EQ(state.content->parent(), nullptr);
    EXPECT_EQ(toggle->caption, "Show Profiler");
}

} // namespace
} // namespace quorvent::standard::debug::utils
