#pragma once

#include "quorvent/scripts/actions/standard/ChangeValue.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"

namespace quorvent::scripts::actions::standard {

// Sets a number variable to the value of a number function (strict number reading).
class ChangeFloatValue : public ChangeValue<functionFloat::FloatValue, functionFloat::FloatFunction> {
public:
    ChangeFloatValue();

protected:
    void assign(functionFloat::FloatValue& target, const ScriptValue& value) const override;
};

} // namespace quorvent::scripts::actions::standard
