#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvent::scripts::functionString {

// The base of the text value functions. A value is read as its text, null staying null. A bare one gives
// the empty text.
class StringFunction : public Component {
public:
    using Operand = std::optional<std::string>;

    static Operand operandOf(const ScriptValue& value) { return value.toNullableText(); }
    // What a function whose input is missing gives.
    static ScriptValue neutral() { return ""; }

    // The text; a null text shows as "null".
    std::string toString() const override;
    // The lenient integer reading wrapped to 32 bits; 0 when no digit begins the text.
    std::int32_t toInt() const override;
    // The lenient number reading; NaN when no number begins the text.
    double toFloat() const override;
    // "true" in any letter case.
    bool toBool() const override;

protected:
    ScriptValue specificGetValue() const override;
    ScriptValue neutralValue() const override { return neutral(); }
};

} // namespace quorvent::scripts::functionString
