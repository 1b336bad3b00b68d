#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker::type {

// Places and screens that are entered or skipped; `accessible` stands in for a missing type.
enum class Accessible : std::int32_t { screen, area, zone, cutscene, accessible };

} // namespace tracker::type

namespace tracker {

template <>
struct EnumTraits<type::Accessible> {
    static constexpr std::string_view name = "tracker.type.Accessible";
    static constexpr std::array<std::string_view, 5> tags = {"screen", "area", "zone", "cutscene", "accessible"};
};

} // namespace tracker
