#pragma once

#include <string_view>

namespace quorvent::monitoring {

// The levels of a log entry, lowest first. Nothing ranks or filters by them; the level travels as its text.
class Criticality {
public:
    Criticality() = delete;

    static constexpr std::string_view debug = "debug";
    static constexpr std::string_view verbose = "verbose";
    static constexpr std::string_view info = "info";
    static constexpr std::string_view warning = "warning";
    static constexpr std::string_view error = "error";
    static constexpr std::string_view critical = "critical";
};

} // namespace quorvent::monitoring
