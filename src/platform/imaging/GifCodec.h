#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::imaging {

// GIF files to transparent bitmaps, with giflib. An animation gives its first frame, as the runtime shows it.
class GifCodec {
public:
    // The first image drawn on the file's logical screen (transparent where it does not cover it). Null, with
    // the reason in `error`, when the bytes are not a readable GIF, hold no image, or the screen is larger
    // than a BitmapData may be (checked before the pixels are allocated).
    static std::shared_ptr<display::BitmapData> decode(std::span<const std::uint8_t> bytes, std::string& error);
};

} // namespace platform::imaging
