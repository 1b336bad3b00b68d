#include "game/hud/components/impl/InventoryHud.h"

#include "game/ui/inventory/InventoryPopup.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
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
