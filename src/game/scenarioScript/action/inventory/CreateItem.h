#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::action::inventory {

// Declares an item (identifier, name, description and, when given, picture address) in the game's item
// library; an identifier already taken keeps its first item, which the library warns about.
class CreateItem
    : public GameAction<quorvent::scripts::functionString::StringValue, quorvent::scripts::functionString::StringValue,
                        quorvent::scripts::functionString::StringValue,
                        quorvent::scripts::functionString::StringValue> {
public:
    CreateItem();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::inventory
