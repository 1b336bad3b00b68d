/*
 * The base class finds the items; this part supplies only the inventory call and the words logged
 * when it returns false.
 */
#include "game/scenarioScript/action/inventory/RemoveItem.h"

#include "game/item/Inventory.h"

namespace scenarioScript::action::inventory {

RemoveItem::RemoveItem() : MoveItems("RemoveItem", " is not in player inventory.") {}

bool RemoveItem::move(item::Inventory& inventory, const std::shared_ptr<const item::Item>& item) {
    return inventory.remove(item);
}

} // namespace scenarioScript::action::inventory
