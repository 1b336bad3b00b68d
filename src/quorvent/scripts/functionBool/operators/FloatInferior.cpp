/*
 * Tests strict order between two numbers, so equal numbers give false.
 */
#include "quorvent/scripts/functionBool/operators/FloatInferior.h"

namespace quorvent::scripts::functionBool::operators {

bool FloatInferior::compute(const Operand& a, const Operand& b) const {
    return a < b;
}

} // namespace quorvent::scripts::functionBool::operators
