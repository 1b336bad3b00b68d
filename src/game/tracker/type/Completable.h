#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker::type {

// Things that are started, progressed and completed; `completable` stands in for a missing type.
enum class Completable : std::int32_t { game, session, level, quest, stage, combat, storyNode, race, completable };

} // namespace tracker::type

namespace tracker {

template <>
struct EnumTraits<type::Completable> {
    static constexpr std::string_view name = "tracker.type.Completable";
    static constexpr std::array<std::string_view, 9> tags = {"game",   "session",   "level", "quest",      "stage",
                                                             "combat", "storyNode", "race",  "completable"};
};

} // namespace tracker
