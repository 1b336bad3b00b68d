#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionInt/IntFunction.h"

#include <cstdint>

namespace quorvent::scripts::functionInt::operators {

// Integer 1 ÷ integer 2 rounded down, then wrapped to 32 bits: a division by 0 gives 0.
class IntDivide : public BinaryOperator<IntFunction, IntFunction, std::int32_t> {
protected:
    std::int32_t compute(const std::int32_t& a, const std::int32_t& b) const override;
};

} // namespace quorvent::scripts::functionInt::operators
