#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::standard::camera {

// How the camera's centre moves toward its target each frame. Values are told apart by index.
class MovementMode {
public:
    // Constant speed.
    static const MovementMode fixDistance;
    // Reach the target within a given time.
    static const MovementMode stepDistance;
    // Close a percentage of the remaining gap per second.
    static const MovementMode percentMode;
    // Jump to the target.
    static const MovementMode instant;

    constexpr std::int32_t index() const { return m_index; }
    constexpr std::string_view name() const { return m_tag; }
    std::string toString() const { return std::string(m_tag); }

    friend constexpr bool operator==(MovementMode a, MovementMode b) { return a.m_index == b.m_index; }
    friend constexpr auto operator<=>(MovementMode a, MovementMode b) { return a.m_index <=> b.m_index; }

private:
    constexpr MovementMode(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

    std::int32_t m_index;
    std::string_view m_tag;
};

inline constexpr MovementMode MovementMode::fixDistance{0, "fixDistance"};
inline constexpr MovementMode MovementMode::stepDistance{1, "stepDistance"};
inline constexpr MovementMode MovementMode::percentMode{2, "percentMode"};
inline constexpr MovementMode MovementMode::instant{3, "instant"};

}  // namespace quorvent::standard::camera
