#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionInt/IntFunction.h"

#include <cstdint>

namespace quorvent::scripts::functionInt::operators {

// The remainder of integer 1 ÷ integer 2, with the sign of integer 1; a remainder by 0 gives 0.
class IntModulo : public BinaryOperator<IntFunction, IntFunction, std::int32_t> {
protected:
    std::int32_t compute(const std::int32_t& a, const std::int32_t& b) const override;
};

} // namespace quorvent::scripts::functionInt::operators
