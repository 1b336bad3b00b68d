/*
 * Shows lists of texts in a box spanned by two named markers and checks where the box stands, when
 * taps are accepted, how the texts end and how the field is styled. The fixture creates the layer
 * and the markers before a pop-up exists; show() then configures, initialises and opens one whose
 * end callback raises a counter. Tests drive it with clicks sent to its tap area and with frames
 * that move time on. Its complaints are read from the recording log.
 */
#include "game/ui/TextsPopUp.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "support/GameScreens.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::TextsPopUp;

// The texts pop-up on the layer "textLayer", between the markers "TL" at (100, 50) and "BR" at (500, 250).
class TextsPopUpTest : public testing::Test {
protected:
    TextsPopUpTest() {
        layer = screens.game.esm().layerSystem->create(TextsPopUp::layerName, 14,
                                                       {.utilityWidth = 800, .utilityHeight = 600});
        screens.addSpeaker("TL", 100, 50, false);
        screens.addSpeaker("BR", 500, 250, false);
        // Drops whatever the set-up logged, so a test compares only what the pop-up itself
        // reports.
        log.clear();
    }

    // The default marker names are in lower case while the entities are "TL" and "BR": the first
    // test finds its box and logs no problem, so names match whatever their case. Markers and text
    // format are set before init() and open(), because a pop-up with nothing to show ends while
    // opening. The callback captures the fixture.
    std::shared_ptr<TextsPopUp> show(std::vector<std::string> texts, const std::string& topLeft = "tl",
                                     const std::string& bottomRight = "br", bool shadow = true, bool debug = false) {
        auto popUp = std::make_shared<TextsPopUp>(
            std::move(texts), [this] { ++ended; }, debug);
        popUp->setPositions(topLeft, bottomRight);
        popUp->setTextParam(20, 0x00FF00, shadow);
        popUp->init();
        popUp->open();
        return popUp;
    }
    // The click goes straight to the tap area, with no search for what lies under a pointer, so a
    // test can also tap a pop-up that has already left the layer.
    static void tap(const TextsPopUp& popUp) {
        platform::events::MouseEvent click(platform::events::MouseEvent::CLICK);
        popUp.tapArea()->dispatchEvent(click);
    }
    bool onLayer(const TextsPopUp& popUp) const { return layer->layer->contains(popUp.tapArea().get()); }

    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    std::shared_ptr<quorvent::standard::layer::components::DisplayLayer> layer;
    // Counts runs of the end callback; a test that shows several pop-ups sets it back to 0 in
    // between.
    int ended = 0;
};

// The box is where the markers stand in the design's 800 units, centred in the frame, which the layer's resizer
// makes 800 to 1067 of them wide and scales: the camera's zoom and place do not move it.
TEST_F(TextsPopUpTest, TheTextIsBoxedBetweenTheMarkersInTheFrameWhateverTheCamera) {
    const auto popUp = show({"Hello there."});
    ASSERT_TRUE(onLayer(*popUp));
    auto& camera = *screens.game.esm().cam;
    // The expected left is 100 + (utilityWidth / scale - 800) / 2. A width of 1067 gives 100 +
    // 133.5 = 233.5, with or without the 1.8 scale; 900 * 0.5 at scale 0.5 is 900 units, so 100 +
    // 50 = 150. The second and third rows change only the camera, and left stays 100.
    const struct {
        double cameraX;
        double zoom;
        double utilityWidth;
        double scale;
        double left;
    } cases[] = {
        {400, 1, 800, 1, 100},
        {300, 1, 800, 1, 100},
        {300, 1.25, 800, 1, 100},
        {400, 1.33, 1067, 1, 233.5},
        {300, 2, 1067 * 1.8, 1.8, 233.5},
        {400, 1, 900 * 0.5, 0.5, 150},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.cameraX << " " << entry.zoom << " " << entry.utilityWidth);
        camera.setZoomScale(entry.zoom, true);
        camera.centerOn(entry.cameraX, 300, true);
        layer->layer->setScaleX(entry.scale);
        layer->layer->setScaleY(entry.scale);
        layer->setUtilitySize(entry.utilityWidth, 600 * entry.scale);
        // One pop-up serves all the rows, so it has to follow the layer's new size; the frame runs
        // before the box is read.
        screens.frame();
        const auto& clip = *popUp->textClip();
        const auto& field = *popUp->textField();
        EXPECT_NEAR(clip.x(), entry.left, 1e-9);
        EXPECT_NEAR(clip.y(), 50, 1e-9);
        EXPECT_NEAR(field.width(), 400, 1e-9);
        EXPECT_NEAR(field.height(), field.textHeight() + 10, 1e-9);
        // The markers are 200 apart in height and the text is centred in that: a text 24 high
        // would put the field at 88. The 10 extra units of the field's height do not enter into
        // it.
        EXPECT_NEAR(field.y(), (200 - field.textHeight()) * 0.5, 1e-9);
    }
    EXPECT_EQ(popUp->textField()->text(), "Hello there.");
    EXPECT_EQ(popUp->textField()->defaultTextFormat().size, 20);
    EXPECT_EQ(popUp->textField()->defaultTextFormat().color, 0x00FF00u);
    EXPECT_EQ(log.problems(), "");
}

// The first tap comes at 0 ms and the second at 100 ms, both too early; the one at 160 ms moves on
// to "Two". The tap right after it is ignored because the wait starts again with the new text. The
// "<b>" checks that the text is shown as typed.
TEST_F(TextsPopUpTest, OneTapPerTextFrom150MsAfterItShowsThenTheEndOnce) {
    const auto popUp = show({"One <b>", "Two"});
    tap(*popUp);
    EXPECT_EQ(popUp->textField()->text(), "One <b>");
    screens.frame(100);
    tap(*popUp);
    EXPECT_EQ(popUp->displayTextIndex(), 0);
    screens.frame(60);
    tap(*popUp);
    tap(*popUp);
    EXPECT_EQ(popUp->textField()->text(), "Two");
    // The last text does not end by itself when its wait is over: the callback needs one more tap.
    screens.frame(160);
    EXPECT_EQ(ended, 0);
    tap(*popUp);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(onLayer(*popUp));
    EXPECT_FALSE(popUp->following());
    screens.frame(160);
    tap(*popUp);
    EXPECT_EQ(ended, 1);
}

// Every way of ending runs the end callback once and leaves nothing on the layer.
TEST_F(TextsPopUpTest, ProblemsAreToldAndEndTheTexts) {
    struct Case {
        std::vector<std::string> texts;
        std::string topLeft;
        std::string bottomRight;
        std::string problems;
    };
    // An entity that is found by name but has no position, which is a different failure from a
    // missing one. The log is cleared again after this set-up.
    screens.addSpeaker("bare", 0, 0, false)->remove<quorvent::standard::components::Position2d>();
    log.clear();
    // With both markers missing both errors are expected, so the check does not stop at the first.
    // An empty list of texts ends just as early but is no problem, so nothing is logged.
    const std::vector<Case> cases{
        {{"a"}, "nowhere", "BR", "error: Top Left Entity with name \"nowhere\" not found, skipping.\n"},
        {{"a"},
         "nowhere",
         "gone",
         "error: Top Left Entity with name \"nowhere\" not found, skipping.\n"
         "error: Bottom Right Entity with name \"gone\" not found, skipping.\n"},
        {{"a"},
         "TL",
         "bare",
         "warning: Can't display text correctly because bottom right entity \"bare\" doesn't have Position2d "
         "component.\n"},
        {{}, "TL", "BR", ""},
    };
    for (const auto& c : cases) {
        ended = 0;
        const auto popUp = show(c.texts, c.topLeft, c.bottomRight);
        // The callback has already run when show() returns, with no frame and no tap.
        EXPECT_EQ(ended, 1) << c.topLeft << c.bottomRight;
        EXPECT_FALSE(onLayer(*popUp));
        EXPECT_EQ(log.problems(), c.problems);
        log.clear();
    }
}

// The two flags are given in opposite pairs, so a border that followed the shadow flag instead of
// the debug flag would fail here.
TEST_F(TextsPopUpTest, WithoutShadowTheFieldHasNoFilterAndDebugBordersIt) {
    const auto plain = show({"a"}, "TL", "BR", false, true);
    EXPECT_TRUE(plain->textField()->filters().empty());
    EXPECT_TRUE(plain->textField()->border());
    EXPECT_EQ(plain->textField()->borderColor(), 0xFF0000u);
    const auto shadowed = show({"a"}, "TL", "BR", true, false);
    EXPECT_FALSE(shadowed->textField()->border());
}

} // namespace
