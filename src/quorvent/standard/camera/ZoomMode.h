#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::standard::camera {

// How the camera's zoom moves toward its target each frame. Values are told apart by index.
class ZoomMode {
public:
    // Constant speed.
    static const ZoomMode fixZoom;
    // Reach the target within a given time.
    static const ZoomMode stepZoom;
    // Close a percentage of the remaining gap per second.
    static const ZoomMode percentZoom;
    // Jump to the target.
    static const ZoomMode instantZoom;

    constexpr std::int32_t index() const { return m_index; }
    constexpr std::string_view name() const { return m_tag; }
    std::string toString() const { return std::string(m_tag); }

    friend constexpr bool operator==(ZoomMode a, ZoomMode b) { return a.m_index == b.m_index; }
    friend constexpr auto operator<=>(ZoomMode a, ZoomMode b) { return a.m_index <=> b.m_index; }

private:
    constexpr ZoomMode(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

    std::int32_t m_index;
    std::string_view m_tag;
};

inline constexpr ZoomMode ZoomMode::fixZoom{0, "fixZoom"};
inline constexpr ZoomMode ZoomMode::stepZoom{1, "stepZoom"};
inline constexpr ZoomMode ZoomMode::percentZoom{2, "percentZoom"};
inline constexpr ZoomMode ZoomMode::instantZoom{3, "instantZoom"};

}  // namespace quorvent::standard::camera
