#pragma once

#include "quorvent/tools/container/EnumValue.h"

#include <array>

namespace quorvent::assets {

// The kinds of loaded asset. The index order is data: the store picks libraries by index and the
// extension table is searched in this order.
class AssetsType : public tools::container::EnumValue<AssetsType> {
public:
    using EnumValue::EnumValue;

    static const AssetsType other;
    static const AssetsType bitmapData;
    static const AssetsType bytes;
    static const AssetsType sound;
    static const AssetsType swf;
    static const AssetsType text;
    static const AssetsType zip;

    // Every value, in index order.
    static const std::array<AssetsType, 7>& values();
};

inline constexpr AssetsType AssetsType::other{0, "other"};
inline constexpr AssetsType AssetsType::bitmapData{1, "bitmapData"};
inline constexpr AssetsType AssetsType::bytes{2, "bytes"};
inline constexpr AssetsType AssetsType::sound{3, "sound"};
inline constexpr AssetsType AssetsType::swf{4, "swf"};
inline constexpr AssetsType AssetsType::text{5, "text"};
inline constexpr AssetsType AssetsType::zip{6, "zip"};

} // namespace quorvent::assets
