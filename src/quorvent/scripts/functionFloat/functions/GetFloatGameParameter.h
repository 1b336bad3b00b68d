#pragma once

#include "quorvent/scripts/GameParameterFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionFloat::functions {

// The configuration entry named by a text function (index 0) read as a number; NaN when the entry is
// missing or begins with no number.
class GetFloatGameParameter : public GameParameterFunction<FloatFunction> {
protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionFloat::functions
