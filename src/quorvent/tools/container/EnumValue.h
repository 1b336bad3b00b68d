#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::tools::container {

// One value of an enumeration class: an index (its order is data) and a tag. Values compare by index.
// An enumeration derives from EnumValue<Itself>, inherits the constructor and defines its values as
// `inline constexpr` statics.
template <class Derived>
class EnumValue {
public:
    constexpr std::int32_t index() const { return m_index; }
    constexpr std::string_view tag() const { return m_tag; }
    constexpr std::string_view name() const { return m_tag; }
    std::string toString() const { return std::string(m_tag); }

    friend constexpr bool operator==(Derived a, Derived b) { return a.m_index == b.m_index; }
    friend constexpr auto operator<=>(Derived a, Derived b) { return a.m_index <=> b.m_index; }

protected:
    constexpr EnumValue(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

private:
    std::int32_t m_index;
    std::string_view m_tag;
};

} // namespace quorvent::tools::container
