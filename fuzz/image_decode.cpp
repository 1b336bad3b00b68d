// Image files as they come from a download or the device cache, through the one decoding entry point.
#include "platform/display/BitmapData.h"
#include "platform/imaging/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto bitmap = platform::imaging::ImageDecoder::decode(std::span<const std::uint8_t>(data, size), error);
    if (bitmap) {
        // A decoded image is a usable bitmap, every pixel of it readable.
        if (bitmap->width() < 1 || bitmap->height() < 1 ||
            bitmap->pixels().size() != static_cast<std::size_t>(bitmap->width()) * bitmap->height()) {
            __builtin_trap();
        }
        volatile std::uint32_t sink = bitmap->getPixel32(bitmap->width() - 1, bitmap->height() - 1);
        (void)sink;
    } else if (error.empty()) {
        // A refusal always says why.
        __builtin_trap();
    }
    return 0;
}
