/*
 * Tests strict order between two integers, so 3 and 3 give false.
 */
#include "quorvent/scripts/functionBool/operators/IntInferior.h"

namespace quorvent::scripts::functionBool::operators {

bool IntInferior::compute(const Operand& a, const Operand& b) const {
    return a < b;
}

} // namespace quorvent::scripts::functionBool::operators
