#include "platform/display/PngCodec.h"

#include "platform/display/Argb.h"
#include "platform/display/BitmapData.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace platform::display {

namespace {

// The byte order that makes each pixel one native 0xAARRGGBB word, as cairo keeps it.
constexpr png_uint_32 nativeFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

} // namespace

std::shared_ptr<BitmapData> PngCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = image.message;
        return nullptr;
    }
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    if (width > BitmapData::maxSide || height > BitmapData::maxSide) {
        png_image_free(&image);
        error = "image too large";
        return nullptr;
    }
    auto bitmap = BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0u);
    if (!bitmap) {
        png_image_free(&image);
        error = "image too large";
        return nullptr;
    }
    image.format = nativeFormat;
    const std::span<std::uint32_t> pixels = bitmap->pixels();
    if (png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(width * 4), nullptr) == 0) {
        error = image.message;
        return nullptr;
    }
    // Opaque and fully transparent pixels, most of a sprite, need no arithmetic.
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0u) {
            pixel = 0u;
        } else if (alpha != 255u) {
            pixel = Argb::premultiply(pixel);
        }
    }
    return bitmap;
}

std::vector<std::uint8_t> PngCodec::encode(const BitmapData& bitmap) {
    const std::span<const std::uint32_t> pixels = bitmap.pixels();
    if (pixels.empty()) {
        return {};
    }
    std::vector<std::uint32_t> straight(pixels.size());
    std::transform(pixels.begin(), pixels.end(), straight.begin(), Argb::unpremultiply);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = nativeFormat;
    // Asking libpng for the size first would compress the image twice: write once into room for the
    // largest file this image can make, then keep what was written.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto room = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    if (png_image_write_to_memory(&image, room.get(), &size, 0, straight.data(), 0, nullptr) == 0) {
        return {};
    }
    return {room.get(), room.get() + size};
}

} // namespace platform::display
