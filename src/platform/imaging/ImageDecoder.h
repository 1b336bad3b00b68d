#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::imaging {

// Downloaded or cached image files to bitmaps: PNG, JPEG or GIF, told apart by their signature, never by a
// file name.
class ImageDecoder {
public:
    // Null, with the reason in `error`, for bytes that are none of these formats, cannot be decoded, or hold
    // an image larger than a BitmapData may be.
    static std::shared_ptr<display::BitmapData> decode(std::span<const std::uint8_t> bytes, std::string& error);

private:
    static bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature);
};

} // namespace platform::imaging
