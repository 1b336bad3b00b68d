/*
 * Checks the loading screen that draws its own background and text, from the wording of the
 * percent line down to the rendered pixels. The content is laid out once for the 1024 x 768 stage
 * and then stretched as a whole over the viewport, so the field keeps stage measures while its
 * container takes the viewport's. Tests call init before they reach for the content or the text,
 * because both are found through the screen's children.
 */
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "support/PixelProbe.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::gui::loadingscreen {
namespace {

using platform::display::DisplayObjectContainer;
using platform::text::TextField;

// Box of the pixels whose red is above half: white text over a black background.
support::InkBox lightBox(const platform::display::BitmapData& pixels) {
    // Starts inside out, with the minimum at the far edge and the maximum at 0, so the first light
    // pixel sets all four sides. If there is none, x0 stays above x1, which the caller can test.
    // The upper sides are exclusive, hence the + 1 below.
    support::InkBox box{pixels.width(), pixels.height(), 0, 0};
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (support::redOf(pixels.getPixel32(x, y)) > 0x80u) {
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
            }
        }
    }
    return box;
}

// The game's screen on a 1024 x 768 stage.
class TextLoadingScreenTest : public testing::Test {
protected:
    // The content is the screen's first child once attached: the rectangle, then the text.
    [[nodiscard]] std::shared_ptr<DisplayObjectContainer> content() const {
        return std::dynamic_pointer_cast<DisplayObjectContainer>(screen->getChildAt(0));
    }
    // Usable only between init and deleteContent, while the content is attached.
    [[nodiscard]] std::shared_ptr<TextField> text() const {
        return std::dynamic_pointer_cast<TextField>(content()->getChildAt(1));
    }

    testsupport::ScopedStage stage{1024, 768};
    std::shared_ptr<TextLoadingScreen> screen = std::make_shared<TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
};

TEST_F(TextLoadingScreenTest, ThePercentIsRoundedUpButReadsAHundredOnlyWhenComplete) {
    screen->init(1067, 600);
    const struct {
        double progress;
        const char* percent;
    } cases[] = {
        {0, "0"},
        {0.001, "1"},
        {0.17, "18"},
        {0.5, "50"},
        {0.99, "99"},
        {0.995, "99"},
        {0.9999999, "99"},
        {1, "100"},
        {1.5, "100"},
        {-0.2, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        screen->update(c.progress, std::nullopt);
        EXPECT_EQ(text()->text(), std::string("Loading : ") + c.percent + "%\nPlease wait...") << c.progress;
    }
}

TEST_F(TextLoadingScreenTest, TheMessageIsTheSecondLine) {
    screen->init(1067, 600);
    screen->update(0.5, "Scene models");
    EXPECT_EQ(text()->text(), "Loading : 50%\nScene models");
    // An empty message is still a message: it leaves the second line blank, where nullopt puts the
    // default wording.
    screen->update(0.5, "");
    EXPECT_EQ(text()->text(), "Loading : 50%\n");
}

TEST_F(TextLoadingScreenTest, TheContentIsMadeForTheStageAndStretchedOverTheViewport) {
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(screen->viewportX(), 1024.0);
    EXPECT_EQ(screen->viewportY(), 768.0);
    screen->init(1067, 600);
    EXPECT_DOUBLE_EQ(content()->width(), 1067.0);
    EXPECT_DOUBLE_EQ(content()->height(), 600.0);
    EXPECT_DOUBLE_EQ(screen->width(), 1067.0);

    const auto& field = *text();
    // Stretching scales the container, so the field's own width remains 1024 although the content
    // now spans 1067.
    EXPECT_EQ(field.width(), 1024.0);
    EXPECT_DOUBLE_EQ(field.height(), 768 * 0.2);
    EXPECT_EQ(field.x(), 0.0);
    EXPECT_DOUBLE_EQ(field.y(), 768 * 0.4);
    EXPECT_EQ(field.defaultTextFormat().size, 32.0);
    EXPECT_EQ(field.defaultTextFormat().align, platform::text::TextFormatAlign::center);
    EXPECT_EQ(field.textColor(), 0xFFFFFFu);
}

TEST_F(TextLoadingScreenTest, WithoutASizeTheContentKeepsTheStages) {
    screen->init(NAN, NAN);
    EXPECT_TRUE(std::isnan(screen->viewportX()));
    // A NaN size cannot be used as a scale, so the content stays at the size it was laid out for.
    EXPECT_DOUBLE_EQ(content()->width(), 1024.0);
    EXPECT_DOUBLE_EQ(content()->height(), 768.0);
}

TEST_F(TextLoadingScreenTest, ItDrawsATranslucentBackgroundWithCentredText) {
    // Negative sides give the stage's size, so nothing is stretched and the pixels can be compared
    // with stage coordinates directly.
    screen->init(-1, -1);
    screen->update(0.42, std::nullopt);
    const auto pixels = platform::display::BitmapData::create(1024, 768, true, 0u);
    pixels->draw(*screen);
    const std::uint32_t corner = pixels->getPixel32(5, 5);
    // An opacity of 0.8 gives 0.8 * 255 = 204, with 1 allowed for rounding.
    EXPECT_NEAR(support::alphaOf(corner), 204, 1);
    EXPECT_EQ(corner & 0xFFFFFFu, 0u);
    const support::InkBox white = lightBox(*pixels);
    // Fails when no light pixel was found, before the empty box is used for the centre.
    ASSERT_LT(white.x0, white.x1);
    EXPECT_NEAR((white.x0 + white.x1) / 2.0, 512, 24);
    // The text has to lie inside its field, which runs from 307.2 to 460.8 on a stage 768 high.
    EXPECT_GT(white.y0, 768 * 0.4);
    EXPECT_LT(white.y1, 768 * 0.6);
}

TEST_F(TextLoadingScreenTest, ADeletedScreenStillTakesUpdates) {
    screen->init(1067, 600);
    // Taken before the deletion, because text() goes through the screen's first child, which is
    // gone afterwards.
    const auto field = text();
    screen->deleteContent();
    EXPECT_EQ(screen->numChildren(), 0);
    screen->update(0.3, "still here");
    EXPECT_EQ(field->text(), "Loading : 30%\nstill here");
}

} // namespace
} // namespace quorvent::gui::loadingscreen
