#pragma once

#include "quorvent/scripts/actions/standard/ChangeValue.h"
#include "quorvent/scripts/functionInt/IntFunction.h"
#include "quorvent/scripts/functionInt/IntValue.h"

namespace quorvent::scripts::actions::standard {

// Sets an integer variable to the value of an integer function (strict number reading, wrapped to 32 bits).
class ChangeIntValue : public ChangeValue<functionInt::IntValue, functionInt::IntFunction> {
public:
    ChangeIntValue();

protected:
    void assign(functionInt::IntValue& target, const ScriptValue& value) const override;
};

} // namespace quorvent::scripts::actions::standard
