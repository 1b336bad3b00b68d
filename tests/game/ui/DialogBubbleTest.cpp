#include "game/ui/DialogBubble.h"

#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/Folders.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/tools/assets/Clip.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using quorvent::tools::assets::Clip;

// The symbols and their art, before the bubble is made.
struct SymbolsReady {
    SymbolsReady() {
        platform::Folders::setApplication(QUORVENT_CONTENT);
        skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    }
    ~SymbolsReady() { platform::Folders::setApplication({}); }
};

class DialogBubbleTest : public testing::Test, private SymbolsReady {
protected:
    [[nodiscard]] platform::text::TextField& text() const { return *Clip::tf(bubble.skin.get(), "content"); }
    [[nodiscard]] platform::display::MovieClip& background() const { return *Clip::mc(bubble.skin.get(), "bgBulle"); }

    // The background holds the text with 20 pixels above and below, the text centred on x = 0.
    void expectFitted(const std::string& what) const {
        EXPECT_NEAR(background().height(), text().height() + 40, 1e-6) << what;
        EXPECT_NEAR(text().y(), 20, 1e-6) << what;
        EXPECT_NEAR(text().x() + text().width() / 2, 0, 1e-6) << what;
    }

    ui::DialogBubble bubble;
};

TEST_F(DialogBubbleTest, TheBackgroundFitsEachTextWithItsMargins) {
    ASSERT_NE(bubble.skin, nullptr);
    EXPECT_EQ(background().currentFrame(), 1);
    const struct {
        std::optional<std::string> text;
        int lines;
    } cases[] = {{std::nullopt, 0}, {"", 0}, {"Halt!", 1}, {"Who goes<br>there?", 2}, {"One<br>two<br>three", 3}};
    double oneLine = 0;
    double empty = 0;
    for (const auto& c : cases) {
        bubble.setContent(c.text);
        expectFitted(c.text.value_or("(none)"));
        EXPECT_EQ(text().text().empty(), c.lines == 0);
        if (c.lines == 0) {
            empty = background().height();
        } else if (c.lines == 1) {
            oneLine = background().height();
        } else {
            // Each further line grows the background by exactly what it grows the text.
            EXPECT_NEAR(background().height() - oneLine, (c.lines - 1) * (oneLine - empty), 2) << *c.text;
        }
    }
    EXPECT_GT(oneLine, empty);
}

// The second text replaces the first, and the background follows the new one.
TEST_F(DialogBubbleTest, ALaterTextSetsTheSizeAgain) {
    bubble.setContent("One<br>two<br>three");
    const double tall = background().height();
    bubble.setContent("One");
    EXPECT_EQ(text().text(), "One");
    EXPECT_LT(background().height(), tall);
    expectFitted("after a shorter text");
}

TEST_F(DialogBubbleTest, TheColourIsTheBackgroundsFrameAlone) {
    bubble.setContent("Halt!");
    const double height = background().height();
    const double width = text().width();
    for (const int frame : {1, 2, 1}) {
        bubble.setBgColor(frame);
        EXPECT_EQ(background().currentFrame(), frame);
        EXPECT_FALSE(background().isPlaying());
        EXPECT_DOUBLE_EQ(background().height(), height);
        EXPECT_DOUBLE_EQ(text().width(), width);
        EXPECT_EQ(text().text(), "Halt!");
    }
}

} // namespace
