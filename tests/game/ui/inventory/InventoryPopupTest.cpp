/*
 * Drives the inventory pop-up through the HUD button that holds it and reads back the texts and
 * pictures it displays. Items go into the HUD's inventory, opening turns them into entries of a
 * slider, and pressing an entry puts its item in the item display beside the list. The helpers
 * press, then run a frame before anything is read. What the player would see is taken from the
 * clips' text fields, not from the inventory.
 */
#include "game/ui/inventory/InventoryPopup.h"
#include "platform/app/PointerTarget.h"
#include "platform/display/Stage.h"

#include "game/ui/inventory/ItemDisplay.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/buttons/TextButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/tools/assets/Clip.h"
#include "support/HudScreens.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvent::tools::assets::Clip;
using ui::inventory::InventoryPopup;

class InventoryPopupTest : public testing::Test {
protected:
    InventoryPopup& popUp() const { return *hud.button->popUp(); }
    void open() {
        hud.pressInventory();
        hud.screens.frame();
        ASSERT_TRUE(popUp().open);
    }
    // The index is a place in the slider and must be that of a listed entry: the slider answers
    // null for others, and the result is dereferenced here.
    void pressItem(int index) {
        hud.press(*popUp().slider()->getElement(index));
        hud.screens.frame();
    }
    void close() {
        hud.press(*Clip::mc(popUp().skin.get(), "closeBtn"));
        hud.screens.frame();
    }
    // The name and the description shown.
    std::vector<std::string> shown() const {
        const auto* clip = popUp().itemDisplay()->clip.get();
        return {Clip::tf(clip, "title")->text(), Clip::tf(clip, "desc")->text()};
    }
    // The item's titles as listed.
    std::vector<std::string> listed() const {
        // Read from the slider's elements in their order, so this tells what is on screen even
        // when the inventory has changed since the opening.
        std::vector<std::string> titles;
        for (int i = 0; i < popUp().slider()->getElementsCount(); ++i) {
            titles.push_back(Clip::tf(popUp().slider()->getElement(i).get(), "title")->text());
        }
        return titles;
    }

    testsupport::RecordingLog log;
    testsupport::HudScreens hud;
};

TEST_F(InventoryPopupTest, ItemsAreListedInInventoryOrderFiveApartAndTheFirstIsShown) {
    // The ids are out of alphabetical order, so a list sorted by name would fail.
    for (const char* id : {"b", "a", "c"}) {
        hud.inventory->add(hud.item(id, std::string("About ") + id));
    }
    open();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Name of b", "Name of a", "Name of c"}));
    const auto& slider = *popUp().slider();
    for (int i = 1; i < 3; ++i) {
        const auto& above = *slider.getElement(i - 1);
        EXPECT_DOUBLE_EQ(slider.getElement(i)->y(), above.y() + above.height() + 5) << i;
    }
    EXPECT_EQ(shown(), (std::vector<std::string>{"Name of b", "About b"}));
    EXPECT_EQ(popUp().lastSelected(), popUp().itemButtons().front().get());
    // The button of the item on display is disabled, and opening selects the first item without a
    // press.
    EXPECT_FALSE(popUp().itemButtons().front()->isEnabled());
    // Centred in the pop-up layer as a 750 x 400 box.
    EXPECT_DOUBLE_EQ(popUp().getWidth(), 750);
    EXPECT_DOUBLE_EQ(popUp().getHeight(), 400);
    EXPECT_EQ(log.problems(), "");
}

// Each press on an item shows it, the item shown first and items shown before included.
TEST_F(InventoryPopupTest, EveryPressOnAnItemShowsIt) {
    for (const char* id : {"a", "b", "c"}) {
        hud.inventory->add(hud.item(id, std::string("About ") + id));
    }
    open();
    // The sequence goes back to 0 and to 1 after other items were shown. That works only if
    // selecting an item enables the button of the one shown before; the inner loop checks that
    // exactly the selected button is disabled.
    for (const int index : {1, 0, 2, 1, 0}) {
        pressItem(index);
        EXPECT_EQ(shown().front(), listed()[static_cast<std::size_t>(index)]) << index;
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(popUp().itemButtons()[static_cast<std::size_t>(other)]->isEnabled(), other != index);
        }
    }
}

TEST_F(InventoryPopupTest, AnEmptyInventoryShowsThePlaceholder) {
    // The inventory is filled and emptied again, then the button's handler is called directly
    // instead of through open().
    const auto a = hud.item("a");
    hud.inventory->add(a);
    hud.inventory->remove(a);
    hud.button->onInventorySelect();
    hud.screens.frame();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Empty", "Your inventory is empty."}));
}

TEST_F(InventoryPopupTest, EachOpeningListsTheInventoryOfTheMoment) {
    hud.inventory->add(hud.item("a"));
    open();
    const auto b = hud.item("b");
    hud.inventory->add(b);
    // The entries are made at opening: "b", added while the pop-up is open, is not listed until
    // the next one.
    EXPECT_EQ(listed(), std::vector<std::string>{"Name of a"});
    close();
    EXPECT_FALSE(popUp().open);
    // Closing empties both the buttons and the slider. Without that, the second opening would list
    // "a" twice.
    EXPECT_TRUE(popUp().itemButtons().empty());
    EXPECT_EQ(popUp().slider()->getElementsCount(), 0);
    open();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Name of a", "Name of b"}));
}

TEST_F(InventoryPopupTest, NamesAndDescriptionsAreShownAsTyped) {
    // Markup characters must come through literally in both fields; the last argument leaves the
    // item without a picture.
    hud.inventory->add(std::make_shared<const item::Item>("m", "<b>Bold</b> & co", "1 < 2 <i>", std::nullopt));
    open();
    EXPECT_EQ(shown(), (std::vector<std::string>{"<b>Bold</b> & co", "1 < 2 <i>"}));
}

// Pictures come from the application folder; one that cannot be had is told once and its item shown without it.
TEST_F(InventoryPopupTest, ThePictureIsShownWhenItLoadsAndOtherwiseToldOnce) {
    // One picture that loads, one whose file cannot be read and one refused for its path before
    // any loading. "key" comes first, so it is the one shown on opening.
    for (const auto& [id, address] : std::vector<std::pair<std::string, std::string>>{
             {"key", "items/key.png"}, {"coin", "items/coin.png"}, {"up", "../key.png"}}) {
        hud.inventory->add(std::make_shared<const item::Item>(id, id, "", address));
    }
    // Looks the clip up again at each call, so the count is that of the display as it is now.
    const auto pictures = [this] { return Clip::mc(popUp().itemDisplay()->clip.get(), "picture"); };
    // The second round asks for the same pictures again; a failure that was not remembered would
    // be logged twice.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        // Gives the picture several frames to load and be placed.
        for (int frame = 0; frame < 10; ++frame) {
            hud.screens.frame();
        }
        ASSERT_EQ(pictures()->numChildren(), 1);
        const auto key = pictures()->getChildAt(0);
        EXPECT_DOUBLE_EQ(key->width(), 78);
        EXPECT_DOUBLE_EQ(key->x(), 11);
        for (const int index : {1, 2}) {
            pressItem(index);
            for (int frame = 0; frame < 10; ++frame) {
                hud.screens.frame();
            }
            // Also proves that the key's picture is taken away when an item without a usable one
            // is selected.
            EXPECT_EQ(pictures()->numChildren(), 0);
        }
        close();
    }
    EXPECT_EQ(log.problems(),
              "error: This Assets failed at loading : items/coin.png, reason : 1:Couldn't read a file:// file\n"
              "warning: The picture \"../key.png\" of the item \"up\" is refused (parent folder in path): the item "
              "is shown without it.\n");
}

// The slider's window lies over the list; a press where an entry shows reaches that entry.
TEST_F(InventoryPopupTest, ThePointerFindsTheEntriesUnderTheSlidersWindow) {
    hud.inventory->add(hud.item("a"));
    hud.inventory->add(hud.item("b"));
    open();
    // Hidden so that this layer cannot be what the pointer finds.
    hud.screens.game.esm().layerSystem->get("loadingLayer")->layer->setVisible(false);
    for (int index = 0; index < 2; ++index) {
        const auto entry = popUp().slider()->getElement(index);
        // The middle of the entry in its own coordinates, turned into stage coordinates for the
        // search. The expected target is the entry's "zoneClick" child, not the entry itself.
        const auto centre = entry->localToGlobal({entry->width() / 2, entry->height() / 2});
        EXPECT_EQ(platform::app::PointerTarget::find(*hud.screens.stage, centre),
                  Clip::mc(entry.get(), "zoneClick").get())
            << index;
    }
}

} // namespace
