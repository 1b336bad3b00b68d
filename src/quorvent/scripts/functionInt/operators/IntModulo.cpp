/*
 * Takes the remainder with fmod, so -7 and 3 give -1, not 2; a divisor of 0 yields NaN, which
 * toInt32 turns into 0.
 */
#include "quorvent/scripts/functionInt/operators/IntModulo.h"

#include "platform/ecma/IntConversion.h"

#include <cmath>

namespace quorvent::scripts::functionInt::operators {

std::int32_t IntModulo::compute(const std::int32_t& a, const std::int32_t& b) const {
    return platform::ecma::toInt32(std::fmod(a, b));
}

} // namespace quorvent::scripts::functionInt::operators
