#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/enums/EnumVal.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::action::tracker {

// Reports a completable of the scenario (its identifier and, when given, its type) as initialised.
class CompletableStart
    : public GameAction<quorvent::scripts::functionString::StringValue, quorvent::scripts::enums::EnumVal> {
public:
    CompletableStart();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::tracker
