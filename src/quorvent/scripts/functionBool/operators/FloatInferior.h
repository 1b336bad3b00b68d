#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Number 1 is less than number 2 (false with NaN).
class FloatInferior : public BinaryOperator<BoolFunction, functionFloat::FloatFunction, bool> {
protected:
    bool compute(const Operand& a, const Operand& b) const override;
};

} // namespace quorvent::scripts::functionBool::operators
