/*
 * Compares two numbers exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3.
 */
#include "quorvent/scripts/functionBool/operators/FloatEquals.h"

namespace quorvent::scripts::functionBool::operators {

bool FloatEquals::compute(const Operand& a, const Operand& b) const {
    return a == b;
}

} // namespace quorvent::scripts::functionBool::operators
