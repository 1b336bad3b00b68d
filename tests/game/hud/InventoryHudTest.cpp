#include "game/hud/components/impl/InventoryHud.h"

#include "game/ui/inventory/InventoryPopup.h"
#include "platform/app/PointerInput.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/buttons/ButtonBase.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/HudScreens.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvent::tools::assets::Clip;

class InventoryHudTest : public testing::Test {
protected:
    // The badge's number, or "" while it is hidden.
    std::string badge() const {
        const auto& notification = *hud.button->notification();
        return notification.visible() ? Clip::tf(&notification, "nbreNotif")->text() : "";
    }
    bool buttonShown() const { return Clip::mc(hud.button->skin.get(), "btnInventory")->visible(); }
    bool inventoryOpen() { return hud.button->popUp()->open; }
    void closeInventory() {
        hud.press(*Clip::mc(hud.button->popUp()->skin.get(), "closeBtn"));
        hud.screens.frame();
    }

    testsupport::RecordingLog log;
    testsupport::HudScreens hud;
};

TEST_F(InventoryHudTest, TheBadgeCountsItemsAddedSinceTheInventoryWasOpened) {
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(badge(), "");
    hud.inventory->add(hud.item("a"));
    hud.inventory->add(hud.item("b"));
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(badge(), "2");
    hud.pressInventory();
    hud.screens.frame();
    EXPECT_TRUE(inventoryOpen());
    EXPECT_EQ(hud.screens.popUps().currentPopUp()->entity->name(), "inventoryPopup");
    EXPECT_EQ(badge(), "");
    hud.inventory->add(hud.item("c"));
    EXPECT_EQ(badge(), "1");
    EXPECT_EQ(log.problems(), "");
}

TEST_F(InventoryHudTest, AnItemRemovedBeforeItWasSeenNoLongerCounts) {
    const auto a = hud.item("a");
    hud.inventory->add(a);
    hud.inventory->remove(a);
    EXPECT_EQ(badge(), "");
    EXPECT_FALSE(buttonShown());
    // Two objects of one identifier count once.
    hud.inventory->add(hud.item("x"));
    hud.inventory->add(hud.item("x"));
    EXPECT_EQ(badge(), "1");
    EXPECT_EQ(hud.button->notifiedItems(), std::vector<std::string>{"x"});
}

// The pop-up hides the pointer's leaving from the button under it: the button still looks plain once the pop-up
// is gone and the pointer is elsewhere.
TEST_F(InventoryHudTest, TheButtonLooksPlainAgainOnceItsPopUpIsClosed) {
    hud.screens.game.esm().progressSystem->showLoadingScreen(false);
    hud.inventory->add(hud.item("a"));
    const auto clip = Clip::mc(hud.button->skin.get(), "btnInventory");
    const auto zone = Clip::mc(clip.get(), "zoneClick");
    const auto bounds = zone->getBounds(*hud.screens.stage);
    const double x = bounds.x + bounds.width / 2;
    const double y = bounds.y + bounds.height / 2;
    platform::app::PointerInput pointer(*hud.screens.stage);
    pointer.move(x, y);
    pointer.press(x, y);
    pointer.release(x, y);
    hud.screens.frame();
    pointer.refresh();
    ASSERT_TRUE(inventoryOpen());
    pointer.move(400, 300);
    closeInventory();
    pointer.refresh();
    EXPECT_FALSE(inventoryOpen());
    EXPECT_EQ(clip->currentFrame(), quorvent::gui::buttons::ButtonBase::standard);
}

// A press on the button always opens the inventory, and one on its close button always closes it.
TEST_F(InventoryHudTest, EveryFirstPressOpensAndEveryFirstPressCloses) {
    hud.inventory->add(hud.item("a"));
    for (int opening = 0; opening < 3; ++opening) {
        hud.pressInventory();
        hud.screens.frame();
        EXPECT_TRUE(inventoryOpen()) << opening;
        closeInventory();
        EXPECT_FALSE(inventoryOpen()) << opening;
        EXPECT_EQ(hud.screens.popUps().currentPopUp(), nullptr) << opening;
    }
    EXPECT_EQ(log.problems(), "");
}

// The one pop-up object is never on the stack twice, even when the button is reached while it is open.
TEST_F(InventoryHudTest, ASecondOpeningWhileOpenAddsNothing) {
    hud.inventory->add(hud.item("a"));
    hud.button->onInventorySelect();
    hud.button->onInventorySelect();
    hud.screens.frame();
    hud.button->onInventorySelect();
    hud.screens.frame();
    EXPECT_EQ(hud.screens.game.engine().getEntity("inventoryPopup1"), nullptr);
    closeInventory();
    EXPECT_EQ(hud.screens.popUps().currentPopUp(), nullptr);
    EXPECT_EQ(log.problems(), "");
}

TEST_F(InventoryHudTest, TheButtonKeepsItsTopRightCornerAt98And2PercentOfTheLayer) {
    hud.inventory->add(hud.item("a"));
    const auto& skin = *hud.button->skin;
    for (const double width : {800.0, 1000.0}) {
        hud.layer->setUtilitySize(width, 600);
        hud.screens.game.esm().layerSystem->forceResize();
        hud.screens.frame();
        const double scale = hud.layer->layer->scaleX();
        EXPECT_NEAR(skin.x() + skin.width(), 0.98 * width / scale, 0.01) << width;
        EXPECT_NEAR(skin.y(), 0.02 * 600 / hud.layer->layer->scaleY(), 0.01) << width;
    }
}

} // namespace
