#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <string>

namespace quorvent::scripts::functionInt {

// The base of the integer value functions. A value is read as a 32-bit integer: the number truncated
// toward zero and wrapped modulo 2^32; null, NaN and the infinities read as 0. A bare one gives 0.
class IntFunction : public Component {
public:
    using Operand = std::int32_t;

    static Operand operandOf(const ScriptValue& value);
    // What a function whose input is missing gives.
    static ScriptValue neutral() { return 0; }

    // The integer in decimal.
    std::string toString() const override;
    std::int32_t toInt() const override;
    double toFloat() const override;
    bool toBool() const override;

protected:
    ScriptValue specificGetValue() const override;
    ScriptValue neutralValue() const override { return neutral(); }
};

} // namespace quorvent::scripts::functionInt
