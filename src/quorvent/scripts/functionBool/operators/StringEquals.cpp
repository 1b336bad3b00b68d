/*
 * Compares two texts that may be null; a null text differs from an empty one.
 */
#include "quorvent/scripts/functionBool/operators/StringEquals.h"

namespace quorvent::scripts::functionBool::operators {

StringEquals::StringEquals() : BinaryOperator("m_text1", "m_text2") {}

bool StringEquals::compute(const Operand& a, const Operand& b) const {
    return a == b;
}

} // namespace quorvent::scripts::functionBool::operators
