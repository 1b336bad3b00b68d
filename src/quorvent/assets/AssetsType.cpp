/*
 * Hands out one constant array in which each type's position equals its index.
 */
#include "quorvent/assets/AssetsType.h"

namespace quorvent::assets {

const std::array<AssetsType, 7>& AssetsType::values() {
    static constexpr std::array<AssetsType, 7> all{other, bitmapData, bytes, sound, swf, text, zip};
    return all;
}

} // namespace quorvent::assets
