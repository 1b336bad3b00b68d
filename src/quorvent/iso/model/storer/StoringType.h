#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::iso::model::storer {

// The reading of a resource name that a storing method needs. The six values are shared constants.
class StoringType {
public:
    static const StoringType frame;
    static const StoringType angle;
    static const StoringType anim;
    static const StoringType spritesheet;
    static const StoringType speech;
    static const StoringType other;

    StoringType(const StoringType&) = delete;
    StoringType& operator=(const StoringType&) = delete;

    [[nodiscard]] std::int32_t index() const { return m_index; }
    [[nodiscard]] std::string_view name() const { return m_tag; }
    [[nodiscard]] std::string toString() const { return std::string(m_tag); }

    // Each value exists once, so identity and index agree.
    friend bool operator==(const StoringType& a, const StoringType& b) { return &a == &b; }

private:
    constexpr StoringType(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

    std::int32_t m_index;
    std::string_view m_tag;
};

} // namespace quorvent::iso::model::storer
