/*
 * Checks the graph of a series of sampled values, both its texts and its drawn line. Each test
 * fills a sample, builds the view on it and calls render, since the texts of the values and the
 * line are made there. Geometry is read from the graphics bounds, while colours are read from
 * pixels after the line has been drawn into a bitmap.
 */
#include "quorvent/gui/stats/StatSampleUI.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/geom/Matrix.h"
#include "platform/text/TextField.h"
#include "quorvent/tools/math/StatSample.h"
#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace quorvent::gui::stats {
namespace {

using tools::math::StatSample;

// The quantity is the number of slots the graph spreads over its axis, not the number of values
// given; with fewer values the line covers only part of the width.
StatSample sampleOf(std::int32_t quantity, std::initializer_list<double> values) {
    StatSample sample(quantity);
    for (const double value : values) {
        sample.add(value);
    }
    return sample;
}

// The most saturated pixel around (x, y): a one-pixel line may fall between two rows.
std::uint32_t around(const platform::display::BitmapData& picture, int x, int y) {
    // Starts at transparent black and is replaced only by a strictly brighter sum of the colour
    // channels, so a window of black pixels returns 0 and among equals the first one found stays.
    std::uint32_t best = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint32_t pixel = picture.getPixel32(x + dx, y + dy);
            const auto sum = support::redOf(pixel) + support::greenOf(pixel) + support::blueOf(pixel);
            if (sum > support::redOf(best) + support::greenOf(best) + support::blueOf(best)) {
                best = pixel;
            }
        }
    }
    return best;
}

// The graph's line drawn on black, its axis corner at (10, 50).
std::shared_ptr<platform::display::BitmapData> drawLine(const StatSampleUI& ui) {
    auto bitmap = platform::display::BitmapData::create(300, 60, false, 0xFF000000);
    platform::geom::Matrix at;
    at.translate(10, 50);
    bitmap->draw(ui.graph(), at);
    return bitmap;
}

TEST(StatSampleUITest, TextsShowTheExtremesAndTheCurrentValueWithUnits) {
    const StatSample sample = sampleOf(60, {57, 58, 58.5, 56.2394, 60});
    StatSampleUI ui(sample, 300, 45, "FPS", "fps");
    EXPECT_EQ(ui.titleField().text(), "FPS");
    EXPECT_EQ(ui.currentField().text(), "");
    ui.render(58);
    EXPECT_EQ(ui.minField().text(), "min : 56.2394fps");
    EXPECT_EQ(ui.maxField().text(), "max : 60fps");
    // The five values add up to 289.7394, an average of 57.94788. It is cut to 57.94, where
    // rounding would give 57.95. The sorted middle value is 58.
    EXPECT_EQ(ui.currentField().text(), "current : 58fps (avg : 57.94fps - med : 58fps)");
    // Right-anchored texts end just left of the axis.
    EXPECT_NEAR(ui.maxField().x() + ui.maxField().width(), 74, 0.5);
    // The cut goes towards zero: rounding down would give -0.57.
    EXPECT_EQ(ui.withUnits(-0.567, true), "-0.56fps");
}

TEST(StatSampleUITest, ZeroShowsTheNewestValueAndNoValuesDrawNoLine) {
    const StatSample sample = sampleOf(10, {3, 5, 4});
    StatSampleUI ui(sample, 200, 45, "Entities in engine");
    // Zero stands for "no value given", so the last value added, 4, is shown instead.
    ui.render(0);
    EXPECT_EQ(ui.currentField().text(), "current : 4 (avg : 4 - med : 4)");

    const StatSample empty(10);
    StatSampleUI blank(empty, 200, 45, "none");
    blank.render(0);
    EXPECT_TRUE(blank.graph().graphics().empty() || blank.graph().graphics().bounds(true).width == 0);
    EXPECT_EQ(blank.minField().text(), "min : 0");
}

TEST(StatSampleUITest, TheLineSpansTheAxisAndTakesTheColourOfEachPieceEnd) {
    // W = 300: drawing width 300 - 75 - 15 = 210; H = 45: drawing height 30.
    const StatSample full = sampleOf(3, {0, 10, 5});
    StatSampleUI ui(full, 300, 45, "t");
    ui.render(0);
    const auto bounds = ui.graph().graphics().bounds(false);
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.width, 210);
    EXPECT_DOUBLE_EQ(bounds.y, -30);
    EXPECT_EQ(ui.graph().x(), 75);
    EXPECT_EQ(ui.graph().y(), 40);

    auto line = drawLine(ui);
    // First piece (0 -> 10) ends at the maximum: high colour; second (10 -> 5, ratio 0.5) the low one.
    const std::uint32_t first = around(*line, 10 + 52, 50 - 15);
    EXPECT_GT(support::redOf(first), 2 * support::greenOf(first));
    const std::uint32_t second = around(*line, 10 + 157, 50 - 23);
    EXPECT_GT(support::greenOf(second), 2 * support::redOf(second));
}

TEST(StatSampleUITest, EqualValuesDrawAFlatLineAtHalfHeightStartingFurtherRight) {
    const StatSample flat = sampleOf(11, {7, 7, 7});
    StatSampleUI ui(flat, 300, 45, "t");
    ui.lowValueThreshold = 0.4; // ratio 0.5 now takes the normal colour
    ui.render(0);
    const auto bounds = ui.graph().graphics().bounds(true);
    EXPECT_NEAR(bounds.y + bounds.height / 2, -15, 0.01);
    // Eleven slots make ten steps of 21, and the newest value sits at the right end. Three values
    // span two steps, so the line starts at 210 - 42 = 168.
    EXPECT_NEAR(bounds.x, 210 - 2 * 21, 1);
    EXPECT_NEAR(bounds.x + bounds.width, 210, 1);
    const std::uint32_t pixel = around(*drawLine(ui), 10 + 200, 50 - 15);
    // The normal colour, yellow: red and green, little blue.
    EXPECT_GT(support::greenOf(pixel), 2 * support::blueOf(pixel));
    EXPECT_GT(support::redOf(pixel), 2 * support::blueOf(pixel));
}

} // namespace
} // namespace quorvent::gui::stats
