#pragma once

#include "game/item/Fwd.h"
#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace scenarioScript::action::inventory {

// Moves the items of the listed identifiers into or out of the player's inventory, in the list's order.
// An identifier no item was declared under is warned about and skipped; an item that is already where
// it should go is told at information level and left as it is.
class MoveItems : public GameAction<ArrayOf<quorvent::scripts::functionString::StringValue>> {
protected:
    // What the message says after the item's identifier when the inventory refuses the move.
    MoveItems(std::string shortName, std::string_view refused);

    void executeSpecific() override;
    // False when the item already is where the move would put it.
    virtual bool move(item::Inventory& inventory, const std::shared_ptr<const item::Item>& item) = 0;

private:
    void moveOne(const quorvent::scripts::functionString::StringValue* value);

    std::string_view m_refused;
};

} // namespace scenarioScript::action::inventory
