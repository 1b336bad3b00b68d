#pragma once

#include "quorvent/scripts/Component.h"

#include <cstdint>
#include <string>

namespace quorvent::scripts::functionPoint {

// The base of the point value functions: their value is a shared Point, or null. A bare one gives null.
class PointFunction : public Component {
public:
    // What a function whose input is missing gives.
    static ScriptValue neutral() { return nullptr; }

    // "(x,y)", reading the value once per coordinate; "null" when there is no point.
    std::string toString() const override;
    // 0, whatever the point.
    std::int32_t toInt() const override;
    // 0, whatever the point.
    double toFloat() const override;
    // False, whatever the point.
    bool toBool() const override;
};

} // namespace quorvent::scripts::functionPoint
