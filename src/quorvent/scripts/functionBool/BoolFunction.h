#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <string>

namespace quorvent::scripts::functionBool {

// The base of the truth value functions. A value is read by its truth: false for false, null, 0, NaN and
// the empty text. A bare one gives true.
class BoolFunction : public Component {
public:
    using Operand = bool;

    static Operand operandOf(const ScriptValue& value) { return value.toTruth(); }
    // What a function whose input is missing gives.
    static ScriptValue neutral() { return false; }

    // "true" or "false".
    std::string toString() const override;
    std::int32_t toInt() const override;
    double toFloat() const override;
    bool toBool() const override;

protected:
    ScriptValue specificGetValue() const override;
    ScriptValue neutralValue() const override { return neutral(); }
};

} // namespace quorvent::scripts::functionBool
