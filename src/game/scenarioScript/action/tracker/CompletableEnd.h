#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/enums/EnumVal.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace scenarioScript::action::tracker {

// Reports a completable of the scenario (its identifier and, when given, its type) as completed with its
// success and score.
class CompletableEnd
    : public GameAction<quorvent::scripts::functionString::StringValue, quorvent::scripts::enums::EnumVal,
                        quorvent::scripts::functionBool::BoolValue, quorvent::scripts::functionFloat::FloatValue> {
public:
    CompletableEnd();

protected:
    void executeSpecific() override;
};

} // namespace scenarioScript::action::tracker
