#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <string>

namespace quorvent::scripts::enums {

// The base of the enumeration value functions: their value is an enumeration member, or null. The
// conversions read the value without the log steps of getValue.
class EnumFunction : public Component {
public:
    // The member's tag; the empty text without a member.
    std::string toString() const override;
    // The member's index; -1 (no member's index) without a member.
    std::int32_t toInt() const override;
    double toFloat() const override;
    // Whether there is a value.
    bool toBool() const override;

protected:
    EnumFunction() = default;
};

} // namespace quorvent::scripts::enums
