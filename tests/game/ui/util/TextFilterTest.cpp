/*
 * Checks TextFilter on a text field with a drop shadow: applying it swaps the field for a bitmap
 * sibling that looks the same, and removing it takes the sibling away. The copy is a snapshot, so
 * a changed text needs another apply() before it shows. The cases compare the bounds of the drawn
 * pixels, which include the shadow, and not the field's own size.
 */
#include "game/ui/util/TextFilter.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "support/PixelProbe.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui::util {
namespace {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Sprite;
using platform::text::TextField;

// A text field with a drop shadow in a parent, as the texts screen shows one.
class TextFilterTest : public ::testing::Test {
protected:
    TextFilterTest() {
        field->setName("text");
        // The field's box follows its text, so width() tells how far the letters' box reaches and
        // grows with a longer text.
        field->setAutoSize(platform::text::TextFieldAutoSize::left);
        field->setText("Hello");
        field->setFilters({std::make_shared<platform::filters::DropShadowFilter>(5.0)});
        field->setX(10);
        field->setY(10);
        parent->addChild(field);
    }

    // Null stands for two states, no copy in the parent and a copy without a picture.
    std::shared_ptr<BitmapData> copyData() const {
        const auto copy = std::dynamic_pointer_cast<Bitmap>(parent->getChildByName("text_bitmapCopy"));
        return copy == nullptr ? nullptr : copy->bitmapData();
    }

    static support::InkBox inkOf(const Sprite& root) {
        auto data = BitmapData::create(300, 100, true, 0);
        data->draw(root);
        return support::inkBox(*data);
    }

    testsupport::RecordingLog log;
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
};

TEST_F(TextFilterTest, CopyHoldsTheWholeShadowedText) {
    // Measured before apply(), because afterwards the field is hidden and the parent shows the
    // copy instead.
    const support::InkBox shown = inkOf(*parent);

    TextFilter::apply(field.get());

    ASSERT_NE(copyData(), nullptr);
    EXPECT_FALSE(field->visible());
    const support::InkBox copied = inkOf(*parent);
    EXPECT_EQ(copied.x0, shown.x0);
    EXPECT_EQ(copied.y0, shown.y0);
    EXPECT_EQ(copied.x1, shown.x1);
    EXPECT_EQ(copied.y1, shown.y1);
    // The shadow reaches past the field's box.
    EXPECT_GT(shown.x1, 10 + field->width());
}

TEST_F(TextFilterTest, ChangedTextShowsOnlyAfterApplyingAgain) {
    TextFilter::apply(field.get());
    const auto first = copyData();
    const int shortWidth = first->width();

    field->setText("Hello, longer text");
    // The same data as before: setting the text alone does not touch the copy.
    EXPECT_EQ(copyData(), first);

    TextFilter::apply(field.get());
    ASSERT_NE(copyData(), nullptr);
    EXPECT_GT(copyData()->width(), shortWidth);
    EXPECT_GT(inkOf(*parent).width(), first->width());
}

TEST_F(TextFilterTest, RemoveTakesTheCopyAndNullIsIgnored) {
    // Both calls come while no copy exists, and the empty log at the end shows that null is passed
    // over without a report.
    TextFilter::apply(nullptr);
    TextFilter::remove(nullptr);
    TextFilter::apply(field.get());

    TextFilter::remove(field.get());

    EXPECT_EQ(parent->getChildByName("text_bitmapCopy"), nullptr);
    // Only the field is left in the parent, and it is still hidden.
    EXPECT_EQ(parent->numChildren(), 1);
    EXPECT_FALSE(field->visible());
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace ui::util
