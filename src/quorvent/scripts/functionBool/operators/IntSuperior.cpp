/*
 * Tests whether the first integer is strictly greater; 3 and 3 give false.
 */
#include "quorvent/scripts/functionBool/operators/IntSuperior.h"

namespace quorvent::scripts::functionBool::operators {

bool IntSuperior::compute(const Operand& a, const Operand& b) const {
    return a > b;
}

} // namespace quorvent::scripts::functionBool::operators
