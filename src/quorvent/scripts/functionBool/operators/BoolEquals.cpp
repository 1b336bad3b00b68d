/*
 * Compares two inputs after their reduction to bool, so different values with the same truth are
 * equal.
 */
#include "quorvent/scripts/functionBool/operators/BoolEquals.h"

namespace quorvent::scripts::functionBool::operators {

BoolEquals::BoolEquals() : BinaryOperator("m_condition1", "m_condition2") {}

bool BoolEquals::compute(const Operand& a, const Operand& b) const {
    return a == b;
}

} // namespace quorvent::scripts::functionBool::operators
