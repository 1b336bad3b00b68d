#include "platform/MainLoop.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "platform/text/TextField.h"
#include "platform/ui/Keyboard.h"
#include "support/RecordingDiagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::text {
namespace {

using ui::Keyboard;

class TextFieldInputTest : public testing::Test {
protected:
    void SetUp() override {
        stage->setSize(300, 200);
        field->setWidth(200);
        field->setHeight(20);
        field->setText("ab");
        stage->addChild(field);
        field->addEventListener(TextField::CHANGE, events::EventListener([this](events::Event&) { ++changes; }));
    }

    void type(std::uint32_t keyCode) {
        keys.press(keyCode);
        keys.release(keyCode);
    }

    MainLoop loop;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(loop);
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    app::PointerInput pointer{*stage};
    app::KeyInput keys{*stage};
    int changes = 0;
};

TEST_F(TextFieldInputTest, AnInputFieldTakesTheFocusOnAPressAndEditsItsText) {
    field->setType(TextFieldType::input);
    pointer.press(10, 10);
    pointer.release(10, 10);
    EXPECT_EQ(stage->focus(), field.get());

    type(Keyboard::C);
    type(Keyboard::NUMBER_1);
    keys.press(Keyboard::SHIFT);
    type(Keyboard::D);
    keys.release(Keyboard::SHIFT);
    EXPECT_EQ(field->text(), "abc1D");
    type(Keyboard::BACKSPACE);
    type(Keyboard::LEFT); // no character: nothing changes
    EXPECT_EQ(field->text(), "abc1");
    EXPECT_EQ(changes, 4);
}

TEST_F(TextFieldInputTest, ADynamicFieldOrOneWithoutFocusIgnoresKeys) {
    pointer.press(10, 10);
    type(Keyboard::C);
    EXPECT_EQ(stage->focus(), nullptr);
    field->setType(TextFieldType::input);
    type(Keyboard::C);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes, 0);
}

// The "…" of a cut text is for shown texts: a full input field keeps its text as typed and refuses more, and a
// text set longer than it takes is cut without a mark the player would have to remove.
TEST_F(TextFieldInputTest, AFullInputFieldRefusesWhatIsTypedAndKeepsItsTextAsTyped) {
    testsupport::RecordingDiagnostics diagnostics;
    field->setType(TextFieldType::input);
    const std::string full = std::string(TextField::maxCharacters - 1, 'a') + "\xC3\xA9";
    field->setText(full);
    pointer.press(10, 10);
    pointer.release(10, 10);
    type(Keyboard::C);
    EXPECT_EQ(field->text(), full);
    EXPECT_EQ(changes, 0);
    type(Keyboard::BACKSPACE);
    type(Keyboard::C);
    type(Keyboard::D);
    EXPECT_EQ(field->text(), std::string(TextField::maxCharacters - 1, 'a') + "c");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(diagnostics.lines.empty());

    field->setText(full + "bbb");
    EXPECT_EQ(field->text(), full);
    ASSERT_EQ(diagnostics.lines.size(), 1u);
    EXPECT_EQ(diagnostics.lines[0].text, "A text of 4100 bytes is cut to its first 4096 characters to be edited: \"" +
                                             std::string(40, 'a') + "\xE2\x80\xA6\"");
}

TEST(TextFieldScrollTest, ScrollingKeepsWithinTheLinesThatDoNotFit) {
    TextField field;
    field.setMultiline(true);
    field.setWidth(200);
    field.setHeight(60);
    EXPECT_EQ(field.numLines(), 1);
    EXPECT_EQ(field.maxScrollV(), 1);
    std::string text;
    for (int line = 1; line <= 10; ++line) {
        text += "line\n";
    }
    text += "last";
    field.setText(text);
    EXPECT_EQ(field.numLines(), 11);
    field.setScrollV(field.numLines());
    EXPECT_EQ(field.scrollV(), field.maxScrollV());
    EXPECT_GT(field.maxScrollV(), 5);
    EXPECT_LT(field.maxScrollV(), 11);
    field.setScrollV(-3);
    EXPECT_EQ(field.scrollV(), 1);
}

} // namespace
} // namespace platform::text
