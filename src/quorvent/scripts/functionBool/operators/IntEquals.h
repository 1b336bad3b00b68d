/*
 * Declares the equality test for integers; operands are read by IntFunction's rules, and the class
 * supplies just the comparison.
 */
#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionInt/IntFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Integer 1 equals integer 2.
class IntEquals : public BinaryOperator<BoolFunction, functionInt::IntFunction, bool> {
protected:
    bool compute(const Operand& a, const Operand& b) const override;
};

} // namespace quorvent::scripts::functionBool::operators
