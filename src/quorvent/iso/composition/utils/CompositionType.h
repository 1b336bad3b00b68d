#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::iso::composition::utils {

// How a composed model is drawn: element images one over the other by priority (simple), merged per
// pixel by depth maps (map), or painted zone by zone by layer positions (layer). Values compare by index.
class CompositionType {
public:
    static const CompositionType simple;
    static const CompositionType map;
    static const CompositionType layer;

    [[nodiscard]] std::int32_t index() const { return m_index; }
    [[nodiscard]] std::string_view name() const { return m_tag; }
    [[nodiscard]] std::string toString() const { return std::string(m_tag); }

    friend bool operator==(const CompositionType& a, const CompositionType& b) { return a.m_index == b.m_index; }

private:
    constexpr CompositionType(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

    std::int32_t m_index;
    std::string_view m_tag;
};

} // namespace quorvent::iso::composition::utils
