#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/enums/EnumVal.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::action::tracker {

// Reports the progress of a completable of the scenario (its identifier and, when given, its type).
class CompletableProgress
    : public GameAction<quorvent::scripts::functionString::StringValue, quorvent::scripts::enums::EnumVal,
                        quorvent::scripts::functionFloat::FloatValue> {
public:
    CompletableProgress();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::tracker
