#pragma once

#include "quorvent/scripts/BinaryFunction.h"

#include <string_view>

namespace quorvent::scripts {

// A function of two inputs read as operands of their family (input 1 first) and combined by `compute`.
// When an input is missing it gives its family's neutral value.
template <class Family, class Input, class Result>
class BinaryOperator : public BinaryFunction<Family, Input> {
protected:
    using Operand = typename Input::Operand;

    using BinaryFunction<Family, Input>::BinaryFunction;

    virtual Result compute(const Operand& a, const Operand& b) const = 0;

    ScriptValue specificGetValue() const override {
        if (!this->inputsSet()) {
            return Family::neutral();
        }
        const Operand a = Input::operandOf(this->m_input1->getValue());
        return compute(a, Input::operandOf(this->m_input2->getValue()));
    }
};

} // namespace quorvent::scripts
