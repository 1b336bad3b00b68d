#pragma once

#include "game/scenarioScript/action/inventory/MoveItems.h"

namespace scenarioScript::action::inventory {

// Puts the declared items of the listed identifiers into the player's inventory.
class AddItem : public MoveItems {
public:
    AddItem();

protected:
    bool move(item::Inventory& inventory, const std::shared_ptr<const item::Item>& item) override;
};

} // namespace scenarioScript::action::inventory
