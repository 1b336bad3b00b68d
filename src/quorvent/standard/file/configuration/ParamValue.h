#pragma once

#include "quorvent/tools/math/Point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::file::configuration {

// Readings of one configuration value (a text, possibly absent).
class ParamValue {
public:
    using Text = std::optional<std::string_view>;

    ParamValue() = delete;

    // The runtime's integer reading, wrapped to 32 bits; none when no digit can be read.
    static std::optional<std::int32_t> toInt(Text value);
    // The runtime's floating-point reading; NaN when there is no number.
    static double toFloat(Text value);
    // Exactly "true" in any letter case.
    static bool toBool(Text value);
    // "x;y", cut at the first ';'; none without one.
    static std::optional<tools::math::Point> toPoint(Text value);
    // The pieces between ';', empty ones kept; no piece for an absent value.
    static std::vector<std::string> toArray_String(Text value);
    static std::string _new(std::string_view value);
};

} // namespace quorvent::standard::file::configuration
