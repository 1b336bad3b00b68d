#pragma once

#include "game/scenarioScript/GameAction.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/scenarioScript/poi/POIValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"

namespace scenarioScript::poi {

// Reads the address at an index of a list (clamped into the list) into a point of interest; an empty list
// leaves the output as it is, with a warning.
class GetPOI : public GameAction<ListOfPOIValue, quorvent::scripts::functionInt::IntValue, POIValue> {
public:
    GetPOI();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::poi
