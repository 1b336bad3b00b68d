#pragma once

#include "game/scenarioScript/GameAction.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"

namespace scenarioScript::poi {

// Counts the points of a list into an integer.
class ListSize : public GameAction<ListOfPOIValue, quorvent::scripts::functionInt::IntValue> {
public:
    ListSize();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::poi
