/*
 * Checks the rectangle that `StagePlacement::place` returns for one picture and window size,
 * running a table of scale modes and alignments through a single loop.
 */
#include "platform/app/StagePlacement.h"

#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"

#include <gtest/gtest.h>

using platform::app::StagePlacement;
using platform::display::StageAlign;
using platform::display::StageScaleMode;

// The ratios are 1000/800 = 1.25 and 500/600 = 0.833: SHOW_ALL expects the smaller (666.67 x 500),
// NO_BORDER the larger (1000 x 750). An empty alignment centres, so NO_SCALE gives x = (1000 -
// 800) / 2 = 100 and y = (500 - 600) / 2 = -50, negative where the picture overflows.
TEST(StagePlacementTest, TheScaleModeSizesThePictureAndTheAlignmentPlacesIt) {
    const struct {
        std::string_view mode;
        std::string_view align;
        double x, y, width, height;
    } cases[] = {
        // An 800 x 600 picture in a 1000 x 500 window.
        {StageScaleMode::NO_SCALE, StageAlign::TOP_LEFT, 0, 0, 800, 600},
        {StageScaleMode::NO_SCALE, "", 100, -50, 800, 600},
        {StageScaleMode::NO_SCALE, StageAlign::BOTTOM_RIGHT, 200, -100, 800, 600},
        {StageScaleMode::EXACT_FIT, StageAlign::TOP_LEFT, 0, 0, 1000, 500},
        {StageScaleMode::SHOW_ALL, "", 166.66666666666666, 0, 666.6666666666666, 500},
        {StageScaleMode::SHOW_ALL, StageAlign::LEFT, 0, 0, 666.6666666666666, 500},
        {StageScaleMode::SHOW_ALL, StageAlign::RIGHT, 333.33333333333337, 0, 666.6666666666666, 500},
        {StageScaleMode::NO_BORDER, "", 0, -125, 1000, 750},
        {StageScaleMode::NO_BORDER, StageAlign::TOP, 0, 0, 1000, 750},
        {StageScaleMode::NO_BORDER, StageAlign::BOTTOM, 0, -250, 1000, 750},
    };
    for (const auto& c : cases) {
        const auto area = StagePlacement::place(800, 600, 1000, 500, c.mode, c.align);
        // Thirds have no exact double, hence the tolerance; the streamed mode and alignment tell
        // which row failed.
        EXPECT_NEAR(area.x, c.x, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(area.y, c.y, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(area.width, c.width, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(area.height, c.height, 1e-9) << c.mode << " " << c.align;
    }
}
