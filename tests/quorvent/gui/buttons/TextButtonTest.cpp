/*
 * Builds text buttons on test skins and checks what ends up in the skin's text field: the title
 * read as markup, its font, colour and height. The fixture supplies a skin with a title and a
 * background, plus a zone; a test that needs another skin replaces the member before it constructs
 * its button. The button writes into the shared skin, so results are read back from the skin and
 * not from the button.
 */
#include "quorvent/gui/buttons/TextButton.h"

#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/ButtonSkins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::gui::buttons {
namespace {

using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using testsupport::buttons::makeSkin;
using testsupport::buttons::makeZone;

class TextButtonTest : public ::testing::Test {
protected:
    // Looks the field up again on each call, because another frame of the skin can hold another
    // TextField object; a pointer kept across a frame change would show the old frame's text.
    std::shared_ptr<TextField> field(const std::string& name = "title") const {
        return tools::assets::Clip::tf(skin.get(), name);
    }

    std::shared_ptr<platform::display::MovieClip> skin = makeSkin("title", "bg");
    std::shared_ptr<platform::display::MovieClip> zone = makeZone();
};

TEST_F(TextButtonTest, WritesItsTitleAsMarkupIntoTheFieldOfEveryFrameShown) {
    TextButton button(skin, "<b>Go</b> &amp; back", zone, {.canBeSelected = true, .buttonMode = true},
                      {.embedFonts = true});
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), "Go & back");
    EXPECT_TRUE(field()->embedFonts());
    const auto firstFrameField = field();
    // Selecting moves the skin to a frame with its own field, so the title has to be written a
    // second time there.
    button.setSelected(true);
    EXPECT_NE(field(), firstFrameField);
    EXPECT_EQ(field()->text(), "Go & back");
    button.set_text("Stop");
    EXPECT_EQ(*button.get_text(), "Stop");
    EXPECT_EQ(field()->text(), "Stop");
}

TEST_F(TextButtonTest, ReadsTheFieldOfTheGivenName) {
    skin = makeSkin("label");
    TextButton button(skin, "Inventory", zone, {.buttonMode = true}, {.textFieldName = "label"});
    EXPECT_EQ(field("label")->text(), "Inventory");
    EXPECT_FALSE(field("label")->embedFonts());
}

TEST_F(TextButtonTest, ASkinWithoutTheFieldIsAPlainButton) {
    skin = makeSkin();
    TextButton button(skin, "Close", zone, {.buttonMode = true});
    int selects = 0;
    button.onSelect([&] { ++selects; });
    button.inputUp();
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(skin->currentFrame(), ButtonBase::standard_rollover);
}

TEST_F(TextButtonTest, AMissingTitleWritesNothing) {
    // Text placed before construction shows whether the button overwrites it: with no title it has
    // to survive both the constructor and a selection call.
    field()->setText("as drawn");
    TextButton button(skin, std::nullopt, zone, {.buttonMode = true});
    button.setSelected(false);
    EXPECT_EQ(field()->text(), "as drawn");
    EXPECT_FALSE(button.get_text().has_value());
}

TEST_F(TextButtonTest, AColourShowsFromTheNextTitleUpdateAndCanBeTakenBack) {
    field()->setTextColor(0x112233);
    TextButton button(skin, "Go", zone, {.buttonMode = true});
    // Setting the colour alone leaves the field as it was; the next set_text applies it, even when
    // the title itself is unchanged.
    button.setTextColor(0xFF0000);
    EXPECT_EQ(field()->textColor(), 0x112233U);
    button.set_text("Go");
    EXPECT_EQ(field()->textColor(), 0xFF0000U);
    // An empty colour brings back the 0x112233 the field had before the button touched it, again
    // only at the next title update.
    button.setTextColor(std::nullopt);
    button.set_text("Go");
    EXPECT_EQ(field()->textColor(), 0x112233U);
}

TEST_F(TextButtonTest, TheBackgroundAndTheZoneFollowTheTitleHeight) {
    TextButton button(skin, "Go", zone, {.buttonMode = true});
    button.setAutoSize(TextFieldAutoSize::left);
    EXPECT_EQ(field()->autoSize(), TextFieldAutoSize::left);
    button.setBackgroundAutoSize("bg", 5);
    const auto background = tools::assets::Clip::display(skin.get(), "bg");
    ASSERT_NE(background, nullptr);
    // The margin of 5 counts above and below the title, hence field height + 10, with the field
    // starting 5 under the background's top.
    EXPECT_DOUBLE_EQ(background->height(), field()->height() + 10);
    EXPECT_DOUBLE_EQ(field()->y(), background->y() + 5);
    EXPECT_DOUBLE_EQ(zone->height(), background->height());
    EXPECT_DOUBLE_EQ(zone->x(), 0);
}

} // namespace
} // namespace quorvent::gui::buttons
