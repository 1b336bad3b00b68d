#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Text 1 equals text 2, case-sensitively; two null texts are equal, a null text equals no other.
class StringEquals : public BinaryOperator<BoolFunction, functionString::StringFunction, bool> {
public:
    StringEquals();

protected:
    bool compute(const Operand& a, const Operand& b) const override;
};

} // namespace quorvent::scripts::functionBool::operators
