#pragma once

#include "game/tracker/Enumeration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tracker {

// What the player did, as the xAPI serious-games vocabulary names it.
enum class Verb : std::int32_t {
    initialized,
    progressed,
    completed,
    accessed,
    skipped,
    selected,
    unlocked,
    interacted,
    used
};

template <>
struct EnumTraits<Verb> {
    static constexpr std::string_view name = "tracker.Verb";
    static constexpr std::array<std::string_view, 9> tags = {
        "initialized", "progressed", "completed", "accessed", "skipped", "selected", "unlocked", "interacted", "used"};
};

} // namespace tracker
