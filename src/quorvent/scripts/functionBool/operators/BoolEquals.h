#pragma once

#include "quorvent/scripts/BinaryOperator.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Truth 1 equals truth 2; both inputs are read.
class BoolEquals : public BinaryOperator<BoolFunction, BoolFunction, bool> {
public:
    BoolEquals();

protected:
    bool compute(const Operand& a, const Operand& b) const override;
};

} // namespace quorvent::scripts::functionBool::operators
