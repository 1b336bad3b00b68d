/*
 * Adds in 64 bits, where the sum cannot overflow, then wraps it to 32: 2147483647 + 1 gives
 * -2147483648.
 */
#include "quorvent/scripts/functionInt/operators/IntAdd.h"

namespace quorvent::scripts::functionInt::operators {

std::int32_t IntAdd::compute(const std::int32_t& a, const std::int32_t& b) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::int64_t{a} + b));
}

} // namespace quorvent::scripts::functionInt::operators
