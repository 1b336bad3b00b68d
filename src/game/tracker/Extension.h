#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker {

// The values that qualify the next trace; the text sent for a member is the extension's key.
enum class Extension : std::int32_t { score, success, response, completion, health, position, progress };

template <>
struct EnumTraits<Extension> {
    static constexpr std::string_view name = "tracker.Extension";
    static constexpr std::array<std::string_view, 7> tags = {"score",  "success",  "response", "completion",
                                                             "health", "position", "progress"};
};

} // namespace tracker
