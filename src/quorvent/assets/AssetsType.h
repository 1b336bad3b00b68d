#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::assets {

// The kinds of loaded asset. The index order is data: the store picks libraries by index and the
// extension table is searched in this order.
class AssetsType {
public:
    static const AssetsType other;
    static const AssetsType bitmapData;
    static const AssetsType bytes;
    static const AssetsType sound;
    static const AssetsType swf;
    static const AssetsType text;
    static const AssetsType zip;

    // Every value, in index order.
    static const std::array<AssetsType, 7>& values();

    constexpr std::int32_t index() const { return m_index; }
    constexpr std::string_view tag() const { return m_tag; }
    constexpr std::string_view name() const { return m_tag; }
    std::string toString() const { return std::string(m_tag); }

    friend constexpr bool operator==(AssetsType a, AssetsType b) { return a.m_index == b.m_index; }
    friend constexpr auto operator<=>(AssetsType a, AssetsType b) { return a.m_index <=> b.m_index; }

private:
    constexpr AssetsType(std::int32_t index, std::string_view tag) : m_index(index), m_tag(tag) {}

    std::int32_t m_index;
    std::string_view m_tag;
};

inline constexpr AssetsType AssetsType::other{0, "other"};
inline constexpr AssetsType AssetsType::bitmapData{1, "bitmapData"};
inline constexpr AssetsType AssetsType::bytes{2, "bytes"};
inline constexpr AssetsType AssetsType::sound{3, "sound"};
inline constexpr AssetsType AssetsType::swf{4, "swf"};
inline constexpr AssetsType AssetsType::text{5, "text"};
inline constexpr AssetsType AssetsType::zip{6, "zip"};

} // namespace quorvent::assets
