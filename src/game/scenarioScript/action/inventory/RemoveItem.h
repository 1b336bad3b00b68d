#pragma once

#include "game/scenarioScript/action/inventory/MoveItems.h"

namespace scenarioScript::action::inventory {

// Takes the declared items of the listed identifiers out of the player's inventory.
class RemoveItem : public MoveItems {
public:
    RemoveItem();

protected:
    bool move(item::Inventory& inventory, const std::shared_ptr<const item::Item>& item) override;
};

} // namespace scenarioScript::action::inventory
