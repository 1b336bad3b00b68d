/*
 * Compares two operands already read as integers, so no rounding question arises here.
 */
#include "quorvent/scripts/functionBool/operators/IntEquals.h"

namespace quorvent::scripts::functionBool::operators {

bool IntEquals::compute(const Operand& a, const Operand& b) const {
    return a == b;
}

} // namespace quorvent::scripts::functionBool::operators
