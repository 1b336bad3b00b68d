#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::imaging {

// JPEG files to opaque bitmaps, with libturbojpeg.
class JpegCodec {
public:
    // Null, with the reason in `error`, when the bytes are not a readable JPEG or the image is larger than
    // a BitmapData may be (checked on the header, before the pixels are allocated).
    static std::shared_ptr<display::BitmapData> decode(std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace platform::imaging
