/*
 * Checks that a highlight's add and remove steps strictly alternate, first on a plain Highlight
 * with recording functions, then on a GlowHighlight that puts its glow into a display's filter
 * list. The fixture prepares one pooled display with an image and counts the changed signals of
 * its filter list. Comparing that count with the list's contents tells a skipped step from a
 * repeated one.
 */
#include "quorvent/standard/interaction/components/GlowHighlight.h"

#include "platform/display/BitmapData.h"
#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::interaction::components {
namespace {

using standard::components::Display;
using tools::container::Pool;

TEST(HighlightTest, TheTwoFunctionsRunAlternatelyStartingWithAdd) {
    Display display;
    std::vector<std::string> calls;
    // Comparing addresses shows that the functions receive the caller's own display and not a copy
    // of it.
    Highlight highlight([&](Display& d) { calls.push_back(&d == &display ? "add" : "add elsewhere"); },
                        [&](Display& d) { calls.push_back(&d == &display ? "remove" : "remove elsewhere"); });
    // Six calls leave three entries: this first deactivate finds nothing to undo, and the second
    // activate and the second deactivate in a row are skipped.
    highlight.deactivate(display);
    highlight.activate(display);
    highlight.activate(display);
    EXPECT_TRUE(highlight.isActive());
    highlight.deactivate(display);
    highlight.deactivate(display);
    highlight.activate(display);
    EXPECT_EQ(calls, (std::vector<std::string>{"add", "remove", "add"}));
}

// The active state is kept apart from the functions, so it still changes when there is nothing to
// call.
TEST(HighlightTest, WorksWithoutFunctions) {
    Display display;
    Highlight highlight;
    highlight.activate(display);
    EXPECT_TRUE(highlight.isActive());
    highlight.deactivate(display);
    EXPECT_FALSE(highlight.isActive());
}

class GlowHighlightTest : public testing::Test {
protected:
    void SetUp() override {
        // The member initializer has already taken the display from the pool when this runs; the
        // fixture's own pointer keeps it alive across the clear.
        Pool::clear();
        display->init(std::make_shared<Display::Image>(
            std::make_shared<display::img::ImageBitmap>(platform::display::BitmapData::create(2, 2))));
        // Must follow init: a display that was never initialised has no filter list to listen to.
        display->filters->changed.add([this](const display::img::ImageFilters::FilterList&) { ++changes; });
    }
    void TearDown() override { Pool::clear(); }

    std::shared_ptr<Display> display = Pool::get<Display>();
    int changes = 0;
};

TEST_F(GlowHighlightTest, TheDefaultGlowIsWhiteOpaqueBlurredEightByEightAtStrengthTwo) {
    const GlowHighlight highlight;
    const auto& glow = *highlight.glow;
    EXPECT_EQ(glow.color, 0xFFFFFFu);
    EXPECT_EQ(glow.alpha, 1.0);
    EXPECT_EQ(glow.blurX, 8.0);
    EXPECT_EQ(glow.blurY, 8.0);
    EXPECT_EQ(glow.strength, 2.0);
    EXPECT_EQ(glow.quality, 1);
    EXPECT_FALSE(glow.inner);
    EXPECT_FALSE(glow.knockout);

    // The two blurs differ, so swapped arguments would show.
    const GlowHighlight red(0xFF0000, 4, 2);
    EXPECT_EQ(red.glow->color, 0xFF0000u);
    EXPECT_EQ(red.glow->blurX, 4.0);
    EXPECT_EQ(red.glow->blurY, 2.0);
}

TEST_F(GlowHighlightTest, ActivatingTwiceAddsTheGlowOnce) {
    GlowHighlight highlight;
    highlight.activate(*display);
    highlight.activate(*display);
    // Stops the test on an empty list, where front() would be undefined.
    ASSERT_EQ(display->filters->get().size(), 1u);
    EXPECT_EQ(display->filters->get().front(), highlight.glow);
    EXPECT_EQ(changes, 1);

    highlight.deactivate(*display);
    highlight.deactivate(*display);
    EXPECT_TRUE(display->filters->empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(GlowHighlightTest, DeactivatingFirstRemovesNothingAndKeepsOtherFilters) {
    auto other = std::make_shared<platform::filters::GlowFilter>(0x00FF00);
    display->filters->add(other);
    // Adding the other filter raised the signal too, so counting starts again here.
    changes = 0;
    GlowHighlight highlight;
    highlight.deactivate(*display);
    EXPECT_EQ(changes, 0);
    highlight.activate(*display);
    highlight.deactivate(*display);
    ASSERT_EQ(display->filters->get().size(), 1u);
    // Removal picks out the highlight's own glow instead of emptying the list.
    EXPECT_EQ(display->filters->get().front(), other);
}

TEST_F(GlowHighlightTest, ADisplayWithoutFilterListIsLoggedAndLeftAlone) {
    testsupport::RecordingLog log;
    Display bare;
    GlowHighlight highlight;
    highlight.activate(bare);
    highlight.deactivate(bare);
    // Two warnings, one from each call: a missing list is reported on the way in and on the way
    // out.
    EXPECT_EQ(log.count("warning", "Glow highlight ignored: the display has no filter list (released?)."), 2u);
}

} // namespace
} // namespace quorvent::standard::interaction::components
