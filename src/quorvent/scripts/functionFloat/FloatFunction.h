#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <string>

namespace quorvent::scripts::functionFloat {

// The base of the number value functions (64-bit floating point). A value is read as a number, null as 0.
// A bare one gives 0.
class FloatFunction : public Component {
public:
    using Operand = double;

    static Operand operandOf(const ScriptValue& value);
    // What a function whose input is missing gives.
    static ScriptValue neutral() { return 0.0; }

    // The shortest decimal text that reads back as the number.
    std::string toString() const override;
    // Rounded down, then wrapped to 32 bits; NaN and the infinities give 0.
    std::int32_t toInt() const override;
    double toFloat() const override;
    // Not equal to 0: NaN is true.
    bool toBool() const override;

protected:
    ScriptValue specificGetValue() const override;
    ScriptValue neutralValue() const override { return neutral(); }
};

} // namespace quorvent::scripts::functionFloat
