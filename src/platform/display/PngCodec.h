#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::display {

// PNG files to and from transparent bitmaps, with libpng.
class PngCodec {
public:
    // Null, with the reason in `error`, when the bytes are not a readable PNG or the image is larger
    // than a BitmapData may be.
    static std::shared_ptr<BitmapData> decode(std::span<const std::uint8_t> bytes, std::string& error);
    // The whole bitmap as a PNG file with an alpha channel; empty when the bitmap is disposed or
    // libpng fails.
    static std::vector<std::uint8_t> encode(const BitmapData& bitmap);
};

} // namespace platform::display
