#pragma once

#include "quorvent/scripts/GameParameterFunction.h"
#include "quorvent/scripts/functionInt/IntFunction.h"

#include <memory>

namespace quorvent::scripts::functionInt::functions {

// The configuration entry named by a text function (index 0) read as an integer, not yet wrapped to 32
// bits; null when the entry is missing or begins with no digit.
class GetIntGameParameter : public GameParameterFunction<IntFunction> {
public:
    explicit GetIntGameParameter(std::shared_ptr<functionString::StringFunction> name = nullptr);

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionInt::functions
