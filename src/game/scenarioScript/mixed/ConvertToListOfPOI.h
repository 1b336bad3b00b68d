#pragma once

#include "game/scenarioScript/GameAction.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"

namespace scenarioScript::mixed {

// Copies the list a mixed value holds into a list value: its name (so both share one progression in list
// runs), the very same array, its start and end addresses. Without a list the output stays as it is and
// an error names the mixed value.
class ConvertToListOfPOI : public GameAction<ListOrGameValue, poi::ListOfPOIValue> {
public:
    ConvertToListOfPOI();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::mixed
