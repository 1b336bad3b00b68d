#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker::type {

// Choices that are selected or unlocked; `alternative` stands in for a missing type.
enum class Alternative : std::int32_t { question, menu, dialog, path, arena, alternative };

} // namespace tracker::type

namespace tracker {

template <>
struct EnumTraits<type::Alternative> {
    static constexpr std::string_view name = "tracker.type.Alternative";
    static constexpr std::array<std::string_view, 6> tags = {"question", "menu",  "dialog",
                                                             "path",     "arena", "alternative"};
};

} // namespace tracker
