#pragma once

#include "quorvent/scripts/actions/standard/ChangeValue.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionBool/BoolValue.h"

namespace quorvent::scripts::actions::standard {

// Sets a truth variable to the truth of a truth function.
class ChangeBoolValue : public ChangeValue<functionBool::BoolValue, functionBool::BoolFunction> {
public:
    ChangeBoolValue();

protected:
    void assign(functionBool::BoolValue& target, const ScriptValue& value) const override;
};

} // namespace quorvent::scripts::actions::standard
