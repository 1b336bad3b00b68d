#pragma once

#include "quorvent/scripts/UnaryFunction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <memory>

namespace quorvent::scripts::functionBool::operators {

// The negation of truth 1. A missing input gives false.
class Not : public UnaryFunction<BoolFunction, BoolFunction> {
public:
    explicit Not(std::shared_ptr<BoolFunction> condition = nullptr);

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionBool::operators
