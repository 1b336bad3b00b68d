#pragma once

#include "quorvent/scripts/UnaryFunction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace quorvent::scripts::functionBool::functions {

// The truth conversion (toBool) of a value function of any family (index 0).
class ValueToBool : public UnaryFunction<BoolFunction, Component> {
public:
    ValueToBool();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionBool::functions
