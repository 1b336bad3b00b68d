#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker::type {

// Objects that are interacted with or used; `gameObject` stands in for a missing type.
enum class TrackedGameObject : std::int32_t { enemy, npc, item, gameObject };

} // namespace tracker::type

namespace tracker {

template <>
struct EnumTraits<type::TrackedGameObject> {
    static constexpr std::string_view name = "tracker.type.TrackedGameObject";
    static constexpr std::array<std::string_view, 4> tags = {"enemy", "npc", "item", "gameObject"};
};

} // namespace tracker
