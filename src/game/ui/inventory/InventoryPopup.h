#pragma once

#include "game/item/Fwd.h"
#include "game/ui/inventory/Fwd.h"
#include "game/ui/other/Fwd.h"
#include "platform/display/Fwd.h"
#include "quorvent/gui/buttons/Fwd.h"
#include "quorvent/gui/popUp/components/PopUp.h"

#include <memory>
#include <vector>

namespace ui::inventory {

// The pop-up of the items the player carries: a scrolling column with one button per item, in the
// inventory's order, beside the display of the item picked, and a close button; a 750 × 400 box centred
// in the pop-up layer. The list is made again at every opening, from the inventory of the moment, and
// shows the first item at once (or "Empty" for an empty inventory). Every press on an item's button shows
// that item, and every press on the close button closes the pop-up.
class InventoryPopup : public quorvent::gui::popUp::components::PopUp {
public:
    using ItemPtr = std::shared_ptr<const item::Item>;

    static constexpr double utilityWidth = 750;
    static constexpr double utilityHeight = 400;
    static constexpr double entryOffset = 5;

    // What an empty inventory shows.
    static const item::Item& emptyItem();

    explicit InventoryPopup(std::shared_ptr<item::Inventory> inventory);
    ~InventoryPopup() override;

    void onOpen() override;
    void onClose() override;
    void init() override;
    virtual void setUpItemSlider();
    // Shows the item and disables its button, giving the button of the item shown before back its presses.
    virtual void onSelectBtn(quorvent::gui::buttons::TextButton& button, const ItemPtr& item);
    virtual void onCloseBtn();
    // Only the display changes.
    virtual void displayItem(const item::Item& item);

    // One per listed item, in list order; empty while closed.
    [[nodiscard]] const std::vector<std::unique_ptr<quorvent::gui::buttons::TextButton>>& itemButtons() const {
        return m_itemsButtons;
    }
    [[nodiscard]] quorvent::gui::buttons::TextButton* lastSelected() const { return m_lastBtnSelected; }
    [[nodiscard]] quorvent::gui::buttons::MobileButton* closeButton() const { return m_closeButton.get(); }
    [[nodiscard]] ItemDisplay* itemDisplay() const { return m_itemDisplay.get(); }
    [[nodiscard]] other::SliderBlock* slider() const { return m_slider.get(); }

private:
    std::shared_ptr<item::Inventory> m_inventory;
    std::shared_ptr<platform::display::MovieClip> m_clip;
    std::unique_ptr<other::SliderBlock> m_slider;
    std::shared_ptr<platform::display::MovieClip> m_displayContainer;
    std::unique_ptr<quorvent::gui::buttons::MobileButton> m_closeButton;
    std::unique_ptr<ItemDisplay> m_itemDisplay;
    std::vector<std::unique_ptr<quorvent::gui::buttons::TextButton>> m_itemsButtons;
    quorvent::gui::buttons::TextButton* m_lastBtnSelected = nullptr;
};

} // namespace ui::inventory
