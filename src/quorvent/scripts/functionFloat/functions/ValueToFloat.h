#pragma once

#include "quorvent/scripts/UnaryFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionFloat::functions {

// The number conversion (toFloat) of a value function of any family (index 0).
class ValueToFloat : public UnaryFunction<FloatFunction, Component> {
public:
    ValueToFloat();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionFloat::functions
