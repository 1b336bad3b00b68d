/*
 * Supplies MoveItems with its adding step; when add returns false, the base class logs the
 * identifier followed by the text given here.
 */
#include "game/scenarioScript/action/inventory/AddItem.h"

#include "game/item/Inventory.h"

namespace scenarioScript::action::inventory {

AddItem::AddItem() : MoveItems("AddItem", " is already in player inventory.") {}

bool AddItem::move(item::Inventory& inventory, const std::shared_ptr<const item::Item>& item) {
    return inventory.add(item);
}

} // namespace scenarioScript::action::inventory
