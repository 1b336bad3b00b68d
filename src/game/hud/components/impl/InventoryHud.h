#pragma once

#include "game/hud/components/HudElement.h"
#include "game/item/Fwd.h"
#include "game/ui/inventory/Fwd.h"
#include "platform/display/Fwd.h"
#include "quorvent/gui/buttons/Fwd.h"
#include "quorvent/gui/popUp/Fwd.h"
#include "quorvent/signals/ScopedConnection.h"

#include <memory>
#include <string>
#include <vector>

namespace hud::components::impl {

// The inventory button in the top right corner, shown while the player carries something, with a badge
// counting the items added since the inventory was last opened. Each press opens the one inventory pop-up
// made for it.
//
// Without its symbol "skerrowin.fla.hud.inventory" or one of the symbol's parts the element has no skin,
// which is logged: the game goes on without the button.
class InventoryHud : public HudElement {
public:
    InventoryHud(std::shared_ptr<item::Inventory> inventory,
                 std::shared_ptr<quorvent::gui::popUp::PopUpSystem> popUpSystem);
    ~InventoryHud() override;

    // Writes the number of new items into the badge, shown only above 0.
    void updateNotif();
    // The button is visible exactly while the inventory is not empty.
    void refreshVisiblity();
    void onItemRemoved(const std::shared_ptr<const item::Item>& item);
    void onItemAdded(const std::shared_ptr<const item::Item>& item);
    // Forgets the new items and opens the inventory pop-up.
    void onInventorySelect();

    [[nodiscard]] const std::vector<std::string>& notifiedItems() const { return m_itemIdsNotified; }
    [[nodiscard]] const std::shared_ptr<ui::inventory::InventoryPopup>& popUp() const { return m_inventoryPopUp; }
    [[nodiscard]] quorvent::gui::buttons::MobileButton* button() const { return m_buttonInventory.get(); }
    [[nodiscard]] const std::shared_ptr<platform::display::MovieClip>& notification() const { return m_notification; }

private:
    std::shared_ptr<platform::display::MovieClip> m_skin;
    std::weak_ptr<quorvent::gui::popUp::PopUpSystem> m_popupSysemRef;
    std::shared_ptr<platform::display::MovieClip> m_notification;
    std::vector<std::string> m_itemIdsNotified;
    std::shared_ptr<ui::inventory::InventoryPopup> m_inventoryPopUp;
    std::shared_ptr<item::Inventory> m_inventory;
    std::unique_ptr<quorvent::gui::buttons::MobileButton> m_buttonInventory;
    std::vector<quorvent::signals::ScopedConnection> m_inventorySignals;
};

} // namespace hud::components::impl
