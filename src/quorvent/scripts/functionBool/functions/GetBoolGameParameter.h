#pragma once

#include "quorvent/scripts/GameParameterFunction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <memory>

namespace quorvent::scripts::functionBool::functions {

// The configuration entry named by a text function (index 0): true exactly when it is "true" in any
// letter case; a missing entry is false.
class GetBoolGameParameter : public GameParameterFunction<BoolFunction> {
public:
    explicit GetBoolGameParameter(std::shared_ptr<functionString::StringFunction> name = nullptr);

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionBool::functions
