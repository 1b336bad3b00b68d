/*
 * Checks a text label that draws itself into an image on demand. Setters store a value and mark
 * the label as changed only when the picture would differ; updateDisplay then rebuilds the image,
 * clears the mark and returns it, or returns the former image when nothing is pending. Most cases
 * follow that path: set something, look at hasChanged, call updateDisplay, then measure the bitmap
 * or the offsets.
 */
#include "quorvent/iso/label/components/Label.h"

#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quorvent::iso::label::components {
namespace {

using tools::math::Point;

// Passes an absent data holder on as null, so that a test can assert on the bitmap instead of
// reading through nothing.
std::shared_ptr<platform::display::BitmapData> bitmapOf(const Label::Image& image) {
    return image.datas == nullptr ? nullptr : image.datas->getImage(1, 1);
}

TEST(Label, StartsWithItsImageCentredOnThePosition) {
    Label label("Hello");
    EXPECT_FALSE(label.hasChanged());
    EXPECT_EQ(label.get_text(), "Hello");
    EXPECT_DOUBLE_EQ(label.getWidth(), 100);
    const auto image = label.updateDisplay();
    ASSERT_NE(image, nullptr);
    const auto bitmap = bitmapOf(*image);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 100);
    EXPECT_EQ(bitmap->height(), static_cast<int>(label.getHeight()));
    // The default anchor is the middle, so each offset is minus half the size: a width of 100
    // gives -50.
    EXPECT_DOUBLE_EQ(image->getRealOffsetX(), -50);
    EXPECT_DOUBLE_EQ(image->getRealOffsetY(), -label.getHeight() / 2);
    // Some text was drawn, and the rest is transparent.
    bool inked = false;
    for (int x = 0; x < bitmap->width() && !inked; ++x) {
        for (int y = 0; y < bitmap->height() && !inked; ++y) {
            // The pixel is ARGB, so the shift by 24 leaves the alpha; the first value above 0 ends
            // both loops.
            inked = (bitmap->getPixel32(x, y) >> 24) != 0;
        }
    }
    EXPECT_TRUE(inked);
    // The last column of the top row lies beyond the short word, so it stays fully transparent
    // while no background is shown.
    EXPECT_EQ(bitmap->getPixel32(99, 0), 0u);
}

TEST(Label, ALabelWithoutTextShowsTheEmptyText) {
    Label label;
    EXPECT_EQ(label.get_text(), "");
    EXPECT_NE(label.updateDisplay(), nullptr);
}

TEST(Label, OnlyAChangeOfTextRebuildsTheImage) {
    Label label("Hello");
    const auto first = label.updateDisplay();
    EXPECT_EQ(label.set_text("Hello"), "Hello");
    EXPECT_FALSE(label.hasChanged());
    EXPECT_EQ(label.updateDisplay(), first);
    label.set_text("Goodbye, and thanks for all the fish that swam along the long long shore");
    EXPECT_TRUE(label.hasChanged());
    const auto second = label.updateDisplay();
    EXPECT_FALSE(label.hasChanged());
    // The first image is still held here, so its address cannot be reused and unequal pointers do
    // prove a new image.
    EXPECT_NE(second, first);
    // Wrapped onto more lines: the height followed the text.
    EXPECT_GT(bitmapOf(*second)->height(), bitmapOf(*first)->height());
}

TEST(Label, ColoursOfHiddenPartsAreKeptWithoutARebuild) {
    Label label("Hello");
    label.setBackgroundColor(0xFF0000);
    label.setBorderColor(0x00FF00);
    // Neither part is visible yet, so the new colours cannot alter the picture.
    EXPECT_FALSE(label.hasChanged());
    EXPECT_EQ(label.getBackgroundColor(), 0xFF0000u);
    EXPECT_EQ(label.getBorderColor(), 0x00FF00u);
    label.showBackground(true);
    // Clears the mark left by showBackground, so that the one checked next can only come from the
    // colour.
    label.updateDisplay();
    label.setBackgroundColor(0x0000FF);
    EXPECT_TRUE(label.hasChanged());
    const auto bitmap = bitmapOf(*label.updateDisplay());
    // Colours are set as RGB but read back as ARGB: 0x0000FF becomes the opaque 0xFF0000FF.
    EXPECT_EQ(bitmap->getPixel32(99, 0), 0xFF0000FFu);
}

TEST(Label, WithItsBorderTheImageIsOnePixelLarger) {
    Label label("Hello");
    label.showBorder(true);
    EXPECT_TRUE(label.hasChanged());
    const auto bitmap = bitmapOf(*label.updateDisplay());
    EXPECT_EQ(bitmap->width(), 101);
    // The extra pixel belongs to the bitmap only; getHeight does not count the border.
    EXPECT_EQ(bitmap->height(), static_cast<int>(label.getHeight() + 1));
}

TEST(Label, TheHeightFollowsTheTextWhileFitting) {
    Label label("Hello");
    const double fitted = label.getHeight();
    label.setHeight(300);
    EXPECT_FALSE(label.hasChanged());
    EXPECT_DOUBLE_EQ(label.getHeight(), fitted);
    label.setHeightFitting(false);
    label.setHeight(300);
    EXPECT_TRUE(label.hasChanged());
    EXPECT_EQ(bitmapOf(*label.updateDisplay())->height(), 300);
}

TEST(Label, TheAnchorIsAFractionOrAPixelOffset) {
    Label label("Hello");
    label.setOffsetBehaviour(Point(0.5, 0.5), true);
    // Half of each size is already the starting anchor, so nothing is marked.
    EXPECT_FALSE(label.hasChanged());
    label.setOffsetBehaviour(Point(10, 4.6), false);
    EXPECT_TRUE(label.hasChanged());
    const auto image = label.updateDisplay();
    EXPECT_DOUBLE_EQ(image->getRealOffsetX(), -10);
    EXPECT_DOUBLE_EQ(image->getRealOffsetY(), -4.6);
    // The real offset keeps -4.6, while the whole-pixel one is rounded to -5.
    EXPECT_EQ(image->getOffsetY(), -5);
    label.setOffsetBehaviour(Point(1, 0), true);
    // A fraction of 1 is the full width of 100, which puts the right edge on the position.
    EXPECT_DOUBLE_EQ(label.updateDisplay()->getRealOffsetX(), -100);
}

TEST(Label, SettersOnlyMarkWhatChanges) {
    Label label("Hello");
    // Widths are compared with a tolerance: 0.0005 away from 100 counts as the same width.
    label.setWidth(100.0005);
    label.setWordWrap(true);
    label.setMultiline(true);
    label.setTextColor(label.getTextColor());
    label.setAutoSize(platform::text::TextFieldAutoSize::left);
    EXPECT_FALSE(label.hasChanged());
    label.setWidth(160);
    EXPECT_TRUE(label.hasChanged());
    EXPECT_EQ(bitmapOf(*label.updateDisplay())->width(), 160);
}

TEST(Label, ANewFormatShowsAtTheNextUpdate) {
    Label label("Hello");
    platform::text::TextFormat bigger;
    bigger.size = 30;
    label.setFormat(bigger);
    EXPECT_EQ(label.getFormat().size, 30);
    EXPECT_TRUE(label.hasChanged());
    // A line of size 30 needs more than 30 pixels, so the height shows that the format was used
    // and not merely stored.
    EXPECT_GT(bitmapOf(*label.updateDisplay())->height(), 30);
}

} // namespace
} // namespace quorvent::iso::label::components
