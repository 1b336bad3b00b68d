#pragma once

#include "quorvent/scripts/actions/standard/ChangeValue.h"
#include "quorvent/scripts/functionString/StringFunction.h"
#include "quorvent/scripts/functionString/StringValue.h"

namespace quorvent::scripts::actions::standard {

// Sets a text variable to the text of a text function; null stays null.
class ChangeStringValue : public ChangeValue<functionString::StringValue, functionString::StringFunction> {
public:
    ChangeStringValue();

protected:
    void assign(functionString::StringValue& target, const ScriptValue& value) const override;
};

} // namespace quorvent::scripts::actions::standard
