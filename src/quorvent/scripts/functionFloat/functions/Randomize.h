#pragma once

#include "quorvent/scripts/BinaryFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionFloat::functions {

// A number drawn anew at every evaluation, uniformly from the lower bound (index 0, 0 when not set) up to
// but not including the upper bound (index 1, 100 when not set).
class Randomize : public BinaryFunction<FloatFunction, FloatFunction> {
public:
    Randomize();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionFloat::functions
