#include "platform/display/PictureDifference.h"

#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::display::BitmapData;
using platform::display::PictureDifference;
using platform::geom::Rectangle;

TEST(PictureDifferenceTest, FindsTheLeastRectangleHoldingEveryDifferingPixel) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, int>> changed;
        Rectangle expected;
        // Where the pictures are compared; the whole of them when empty.
        Rectangle within = {};
    };
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"one pixel", {{3, 4}}, {3, 4, 1, 1}},
        {"the corners", {{0, 0}, {15, 9}}, {0, 0, 16, 10}},
        {"the last column only", {{15, 2}, {15, 6}}, {15, 2, 1, 5}},
        // A later row's differences inside the span found so far, and one reaching past each of its edges.
        {"rows within and beyond", {{5, 1}, {9, 1}, {7, 3}, {2, 5}, {12, 7}}, {2, 1, 11, 7}},
        {"alike rows between", {{4, 0}, {4, 9}}, {4, 0, 1, 10}},
        // Only what lies within the area is read, a fraction of a pixel reading its whole pixel.
        {"within an area", {{0, 0}, {6, 3}, {8, 5}, {15, 9}}, {6, 3, 3, 3}, {5.5, 2, 4, 5}},
        {"outside the area", {{0, 0}}, {}, {2, 2, 5, 5}},
        {"an area past the edges", {{15, 9}}, {15, 9, 1, 1}, {10, 5, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = BitmapData::create(16, 10, false, 0xFF102030u);
        const auto picture = before->clone();
        for (const auto& [x, y] : c.changed) {
            picture->setPixel32(x, y, 0xFF102031u);
        }
        EXPECT_EQ(PictureDifference::between(*picture, *before, c.within.isEmpty() ? picture->rect() : c.within),
                  c.expected);
    }
}

TEST(PictureDifferenceTest, PicturesOfAnotherSizeDifferWhole) {
    const auto picture = BitmapData::create(16, 10, false, 0xFF000000u);
    const auto before = BitmapData::create(10, 10, false, 0xFF000000u);
    EXPECT_EQ(PictureDifference::between(*picture, *before, picture->rect()), Rectangle(0, 0, 16, 10));
}
