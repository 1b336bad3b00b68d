/*
 * Tests whether the first number is strictly greater; equality or NaN gives false.
 */
#include "quorvent/scripts/functionBool/operators/FloatSuperior.h"

namespace quorvent::scripts::functionBool::operators {

bool FloatSuperior::compute(const Operand& a, const Operand& b) const {
    return a > b;
}

} // namespace quorvent::scripts::functionBool::operators
