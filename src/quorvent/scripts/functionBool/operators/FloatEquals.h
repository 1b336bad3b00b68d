/*
 * Declares the equality test for numbers; BinaryOperator is given number operands and a bool
 * result, and the class adds the comparison itself.
 */
#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Number 1 equals number 2 (NaN equals nothing, 0 equals −0).
class FloatEquals : public BinaryOperator<BoolFunction, functionFloat::FloatFunction, bool> {
protected:
    bool compute(const Operand& a, const Operand& b) const override;
};

} // namespace quorvent::scripts::functionBool::operators
