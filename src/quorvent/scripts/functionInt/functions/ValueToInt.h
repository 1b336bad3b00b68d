#pragma once

#include "quorvent/scripts/UnaryFunction.h"
#include "quorvent/scripts/functionInt/IntFunction.h"

namespace quorvent::scripts::functionInt::functions {

// The integer conversion (toInt) of a value function of any family (index 0).
class ValueToInt : public UnaryFunction<IntFunction, Component> {
public:
    ValueToInt();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionInt::functions
