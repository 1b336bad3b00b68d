/*
 * Divides as doubles and rounds toward minus infinity, so -7 and 2 give -4, not -3; toInt32 turns
 * an infinite or NaN quotient into 0.
 */
#include "quorvent/scripts/functionInt/operators/IntDivide.h"

#include "platform/ecma/IntConversion.h"

#include <cmath>

namespace quorvent::scripts::functionInt::operators {

std::int32_t IntDivide::compute(const std::int32_t& a, const std::int32_t& b) const {
    return platform::ecma::toInt32(std::floor(static_cast<double>(a) / b));
}

} // namespace quorvent::scripts::functionInt::operators
