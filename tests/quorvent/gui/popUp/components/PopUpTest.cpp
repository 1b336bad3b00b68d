/*
 * Drives a pop-up through its life: construction from a named skin, placement in an area, display
 * on a layer, then opening and closing with or without transitions. The tests give it skins
 * registered once per suite and read the outcome from three places: the pop-up's own flags, the
 * children of a shared layer sprite, and a trace that the tracing subclass fills as it opens and
 * closes. Hand-driven transitions stand between a start call and its completion, so a test can
 * look at the state in between. Log entries are checked where a skin is missing or its pivot is
 * replaced.
 */
#include "quorvent/gui/popUp/components/PopUp.h"

#include "platform/display/Sprite.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/math/Point.h"
#include "support/PopUpFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::gui::popUp::components {
namespace {

using standard::layer::utils::Anchor;
using testsupport::popup::ManualTransition;
using testsupport::popup::TracingPopUp;
namespace fixtures = testsupport::popup;

class PopUpTest : public ::testing::Test {
protected:
    // Runs once per suite, and the parameterised suite derived from this fixture inherits it. One
    // process can therefore register the same skins twice, which has to stay harmless.
    static void SetUpTestSuite() { fixtures::registerSkins(); }

    // The false makes the anchor's point count in pixels; with a percent anchor the same numbers
    // would be fractions of a size.
    static std::shared_ptr<Anchor> pixels(double x, double y) {
        return std::make_shared<Anchor>(std::make_shared<tools::math::Point>(x, y), false);
    }

    testsupport::RecordingLog log;
    // Tracing pop-ups write here, one entry per step in the form "name open" or "name close", so
    // both the order and the number of steps can be compared in one go.
    std::vector<std::string> trace;
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
};

TEST_F(PopUpTest, IsMadeFromItsSymbolAndNamedAfterIt) {
    PopUp popUp(fixtures::guiFile, fixtures::panelSkin, true);
    ASSERT_NE(popUp.skin, nullptr);
    EXPECT_NE(dynamic_cast<fixtures::PanelSkin*>(popUp.skin.get()), nullptr);
    EXPECT_EQ(popUp.name, fixtures::panelSkin);
    EXPECT_TRUE(popUp.maskByOther);
    // This compares shared pointers, not coordinates: the default anchor must be the very instance
    // that topLeft() hands out.
    EXPECT_EQ(popUp.getAnchor(), Anchor::topLeft());
    // Without a pivot argument or a pivot child in the skin the pivot stays null, and placement
    // then works from the skin's own origin.
    EXPECT_EQ(popUp.getPivot(), nullptr);
    EXPECT_FALSE(popUp.opening || popUp.open || popUp.closing || popUp.managedBySystem || popUp.addUnderOther ||
                 popUp.hasMaskBehind);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PopUpTest, TheBaseHooksAskToBeOverridden) {
    PopUp popUp(fixtures::guiFile, fixtures::panelSkin, false);
    popUp.init();
    popUp.startOpen(nullptr);
    popUp.startClose(nullptr);
    EXPECT_TRUE(log.contains("info", "PopUp::Init() must be overridden"));
    EXPECT_TRUE(log.contains("info", "PopUp::onOpen() must be overridden"));
    EXPECT_TRUE(log.contains("info", "PopUp::onClose() must be overridden"));
    EXPECT_EQ(log.entries().at(0).flag1, "popup");
}

TEST_F(PopUpTest, DisplayPutsTheSkinOnTopOrAtTheBottom) {
    layer->addChild(std::make_shared<platform::display::Sprite>());
    PopUp onTop(fixtures::guiFile, fixtures::panelSkin, false);
    PopUp under(fixtures::guiFile, fixtures::panelSkin, false);
    under.addUnderOther = true;
    onTop.display(layer.get());
    // The layer starts with one child at 0. The first pop-up goes to index 1, then this one enters
    // at 0 and pushes both up, which is why the top pop-up is expected at 2.
    under.display(layer.get());
    EXPECT_EQ(layer->getChildIndex(onTop.skin.get()), 2);
    EXPECT_EQ(layer->getChildIndex(under.skin.get()), 0);
    // No expectation follows: the call only has to return normally when there is no layer.
    onTop.display(nullptr);
}

struct Placement {
    // Becomes the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // A view, so the name it points to must outlive the registered cases.
    std::string_view skin;
    std::shared_ptr<Anchor> anchor;
    std::shared_ptr<Anchor> pivot;
    // A negative value selects the skin's own size, for width and height alike.
    double utilityWidth;
    double utilityHeight;
    double x;
    double y;
};

class PopUpPlacement : public PopUpTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PopUpPlacement, BringsThePivotOfThePopUpOntoTheAnchorOfTheArea) {
    const Placement& c = GetParam();
    PopUp popUp(fixtures::guiFile, c.skin, false, c.anchor, c.pivot);
    popUp.setUtilityWidth(c.utilityWidth, c.utilityHeight);
    // Position is the anchor's point in the 800 x 600 area minus the pivot's point in the pop-up.
    // For a centred 200 x 100 skin that is 400 - 100 = 300 and 300 - 50 = 250; with the utility
    // size 300 x 200 it is 400 - 150 = 250 and 300 - 100 = 200.
    popUp.relocate(800, 600);
    EXPECT_DOUBLE_EQ(popUp.skin->x(), c.x);
    EXPECT_DOUBLE_EQ(popUp.skin->y(), c.y);
}

// The last two cases expect the same position, 400 - 50 = 350 and 300 - 20 = 280, because the
// pivot inside the skin sits at pixel (50, 20) and wins over a given centre pivot.
INSTANTIATE_TEST_SUITE_P(Cases, PopUpPlacement,
                         ::testing::Values(Placement{"noAnchorIsTopLeft", fixtures::panelSkin, nullptr, nullptr, -1, -1,
                                                     0, 0},
                                           Placement{"centredOnItsCentre", fixtures::panelSkin, Anchor::center(),
                                                     Anchor::center(), -1, -1, 300, 250},
                                           Placement{"utilitySizeReplacesTheSkinSize", fixtures::panelSkin,
                                                     Anchor::center(), Anchor::center(), 300, 200, 250, 200},
                                           Placement{"negativeUtilitySizeIsTheSkinSize", fixtures::panelSkin,
                                                     Anchor::botRight(), Anchor::botRight(), -1, -1, 600, 500},
                                           Placement{"anchorPopupChildIsThePivot", fixtures::anchoredSkin,
                                                     Anchor::center(), nullptr, -1, -1, 350, 280},
                                           Placement{"anchorPopupChildOverridesTheGivenPivot", fixtures::anchoredSkin,
                                                     Anchor::center(), Anchor::center(), -1, -1, 350, 280}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(PopUpTest, AnAnchorPopupChildWarnsOnlyWhenAPivotWasGiven) {
    PopUp withoutPivot(fixtures::guiFile, fixtures::anchoredSkin, false, Anchor::center());
    EXPECT_TRUE(log.entries().empty());
    // The pivot (1, 1) differs from the skin's on purpose: the x of 50 found below can only have
    // come from the skin.
    PopUp withPivot(fixtures::guiFile, fixtures::anchoredSkin, false, Anchor::center(), pixels(1, 1));
    EXPECT_TRUE(log.contains("warning",
                             "Skin (MovieClip) of pop-up test.popup.AnchoredSkin contains a definition "
                             "(occurence) of anchor pivot (skin.anchorPopup). The pivot in parameters is "
                             "now override by this definition"));
    ASSERT_NE(withPivot.getPivot(), nullptr);
    EXPECT_FALSE(withPivot.getPivot()->isPercent);
    EXPECT_DOUBLE_EQ(withPivot.getPivot()->point()->x, 50);
}

TEST_F(PopUpTest, SizesComeFromTheUtilitySizeUnlessNegative) {
    PopUp popUp(fixtures::guiFile, fixtures::panelSkin, false);
    EXPECT_DOUBLE_EQ(popUp.getWidth(), 200);
    // Zero is a real size and must not fall back to the skin; only negative values do.
    popUp.setUtilityWidth(300, 0);
    EXPECT_DOUBLE_EQ(popUp.getWidth(), 300);
    EXPECT_DOUBLE_EQ(popUp.getHeight(), 0);
    popUp.setUtilityWidth(-1, -1);
    EXPECT_DOUBLE_EQ(popUp.getHeight(), 100);
}

TEST_F(PopUpTest, OpensAndClosesAtOnceWithoutTransitions) {
    TracingPopUp popUp(trace, fixtures::panelSkin, false);
    int done = 0;
    popUp.display(layer.get());
    popUp.startOpen([&] { ++done; });
    EXPECT_TRUE(popUp.open);
    EXPECT_FALSE(popUp.opening);
    // With no transition to wait for, the callback has run by the time the call returns, so the
    // flags and the counter can be read straight away.
    popUp.startClose([&] { ++done; });
    EXPECT_FALSE(popUp.open || popUp.closing);
    EXPECT_EQ(popUp.skin->parent(), nullptr);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"test.popup.PanelSkin open", "test.popup.PanelSkin close"}));
}

TEST_F(PopUpTest, TransitionsHoldTheStateUntilTheyComplete) {
    auto open = std::make_shared<ManualTransition>();
    auto close = std::make_shared<ManualTransition>();
    TracingPopUp popUp(trace, fixtures::panelSkin, false, open, close);
    popUp.display(layer.get());
    int opened = 0;
    int closed = 0;

    popUp.startOpen([&] { ++opened; });
    EXPECT_TRUE(popUp.opening);
    EXPECT_FALSE(popUp.open);
    // Exactly one target also shows that the transition was started once, on the skin.
    EXPECT_EQ(open->targets, (std::vector<const platform::display::DisplayObject*>{popUp.skin.get()}));
    EXPECT_EQ(opened, 0);
    open->complete();
    EXPECT_TRUE(popUp.open);
    EXPECT_FALSE(popUp.opening);
    EXPECT_EQ(open->cleanCount, 1);
    EXPECT_EQ(opened, 1);

    popUp.startClose([&] { ++closed; });
    EXPECT_TRUE(popUp.closing);
    // The skin must stay on its layer while the close transition plays, or there would be nothing
    // left to animate.
    EXPECT_EQ(popUp.skin->parent(), layer.get());
    close->complete();
    EXPECT_FALSE(popUp.closing);
    EXPECT_EQ(popUp.skin->parent(), nullptr);
    EXPECT_EQ(close->cleanCount, 1);
    EXPECT_EQ(closed, 1);

    // Both transitions have already been cleaned, so completing them again must reach no listener.
    // The sum stays at 1 + 1.
    open->complete();
    close->complete();
    EXPECT_EQ(opened + closed, 2);
}

TEST_F(PopUpTest, ATransitionCompletingInsideStartStepsExactlyOnce) {
    auto open = std::make_shared<ManualTransition>();
    // Completion arrives while startOpen is still running. The pop-up has to be ready for it
    // before it starts the transition, and the extra complete() afterwards must not count as a
    // second opening.
    open->completeOnStart = true;
    TracingPopUp popUp(trace, fixtures::panelSkin, false, open);
    int opened = 0;
    popUp.startOpen([&] { ++opened; });
    open->complete();
    EXPECT_TRUE(popUp.open);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"test.popup.PanelSkin open"}));
}

TEST_F(PopUpTest, ClosingANeverDisplayedPopUpStillEndsIt) {
    TracingPopUp popUp(trace, fixtures::panelSkin, false);
    int closed = 0;
    // There is no parent to take the skin from, yet the callback and the trace entry must still
    // come, or a caller waiting for the end would wait forever.
    popUp.startClose([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"test.popup.PanelSkin close"}));
}

TEST_F(PopUpTest, ASharedPopUpLivesUntilItsCloseTransitionEnds) {
    auto close = std::make_shared<ManualTransition>();
    auto popUp = std::make_shared<TracingPopUp>(trace, fixtures::panelSkin, false, nullptr, close);
    popUp->display(layer.get());
    popUp->startOpen(nullptr);
    int closed = 0;
    popUp->startClose([&] { ++closed; });
    // Drops the test's only reference in mid-close. The pop-up has to be kept alive until the
    // transition ends, otherwise the callback would be lost and the skin would remain on the
    // layer.
    popUp.reset();
    EXPECT_EQ(layer->numChildren(), 1);
    close->complete();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(close->pending());
}

TEST_F(PopUpTest, ADestroyedPopUpLeavesNoListenerOnItsTransition) {
    auto open = std::make_shared<ManualTransition>();
    {
        TracingPopUp popUp(trace, fixtures::panelSkin, false, open);
        popUp.startOpen(nullptr);
        EXPECT_TRUE(open->pending());
    }
    // The pop-up died on the stack while opening. A listener left behind would call into a
    // destroyed object at the next completion.
    EXPECT_FALSE(open->pending());
}

TEST_F(PopUpTest, AMissingSkinIsLoggedAndNeverTouched) {
    auto open = std::make_shared<ManualTransition>();
    auto close = std::make_shared<ManualTransition>();
    TracingPopUp popUp(trace, fixtures::missingSkin, true, open, close, Anchor::center(), Anchor::center());
    EXPECT_TRUE(log.contains("error", "Skin of pop-up test.popup.Missing unknow. Check the guiFile : gui.swf"));
    EXPECT_EQ(log.entries().at(0).flag1, "popup");
    EXPECT_EQ(popUp.skin, nullptr);
    EXPECT_EQ(popUp.name, fixtures::missingSkin);
    // With no skin there is no pivot child to replace the argument, so the given centre pivot is
    // kept.
    EXPECT_EQ(popUp.getPivot(), Anchor::center());

    popUp.display(layer.get());
    popUp.relocate(800, 600);
    EXPECT_DOUBLE_EQ(popUp.getWidth(), 0);
    EXPECT_EQ(layer->numChildren(), 0);
    int done = 0;
    popUp.startOpen([&] { ++done; });
    popUp.startClose([&] { ++done; });
    // Nothing to animate: both steps end at once, and the transitions never see a null target.
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(open->targets.empty());
    EXPECT_TRUE(close->targets.empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"test.popup.Missing open", "test.popup.Missing close"}));
}

} // namespace
} // namespace quorvent::gui::popUp::components
