#include "platform/display/PngCodec.h"

#include "platform/display/Argb.h"
#include "platform/display/BitmapData.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace platform::display {

namespace {

// The byte order that makes each pixel one native 0xAARRGGBB word, as cairo keeps it.
constexpr png_uint_32 nativeFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// What libpng's callbacks share with the reading: the file and the first error.
struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string* error = nullptr;
};

void readFromSource(png_structp png, png_bytep out, std::size_t size) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < size) {
        png_error(png, "file cut short");
    }
    std::memcpy(out, source->bytes.data() + source->at, size);
    source->at += size;
}

void stopOnError(png_structp png, png_const_charp message) {
    *static_cast<Source*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on errors: the two steps below hold no object with a destructor.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// Every kind of PNG becomes 8-bit native ARGB with straight alpha. No gamma or colour space is applied:
// the samples are taken as they stand, 16-bit ones by their high byte.
bool readPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    const png_byte colourType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Read as RGBA, whose bytes premultiply() turns round on little-endian machines in the same pass.
    if constexpr (std::endian::native == std::endian::big) {
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(png_get_image_width(png, info)) * 4) {
        png_error(png, "unexpected row layout");
    }
    png_read_image(png, rows);
    return true;
}

// Four pixels handled at once (GCC's and clang's vector extension).
using Lanes = std::uint32_t __attribute__((vector_size(16)));

// Pixels as libpng wrote them, in native 0xAARRGGBB: RGBA bytes read as a little-endian word are 0xAABBGGRR.
template <typename Pixels>
Pixels nativeOrder(Pixels pixels) {
    if constexpr (std::endian::native == std::endian::little) {
        return (pixels & 0xFF00FF00u) | ((pixels & 0xFFu) << 16) | ((pixels >> 16) & 0xFFu);
    }
    return pixels;
}

// Opaque and fully transparent pixels, most of a sprite, need no arithmetic: four at a time they are put in
// order and the transparent ones cleared; only a group holding a translucent pixel is gone through one by one.
void premultiply(std::span<std::uint32_t> pixels) {
    std::size_t i = 0;
    for (; i + 4 <= pixels.size(); i += 4) {
        Lanes group;
        std::memcpy(&group, pixels.data() + i, sizeof group);
        const Lanes alpha = group >> 24;
        group = nativeOrder(group) & reinterpret_cast<Lanes>(alpha != 0u);
        const Lanes translucent = reinterpret_cast<Lanes>(alpha - 1u < 254u);
        if ((translucent[0] | translucent[1] | translucent[2] | translucent[3]) != 0u) {
            for (int lane = 0; lane < 4; ++lane) {
                group[lane] = Argb::premultiply(group[lane]);
            }
        }
        std::memcpy(pixels.data() + i, &group, sizeof group);
    }
    for (; i < pixels.size(); ++i) {
        pixels[i] = Argb::premultiply(nativeOrder(pixels[i]));
    }
}

std::shared_ptr<BitmapData> decodeWith(png_structp png, png_infop info, std::string& error) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(png, info, width, height)) {
        return nullptr;
    }
    if (width > BitmapData::maxSide || height > BitmapData::maxSide) {
        error = "image too large";
        return nullptr;
    }
    auto bitmap = BitmapData::create(static_cast<int>(width), static_cast<int>(height), true, 0u);
    if (!bitmap) {
        error = "image too large";
        return nullptr;
    }
    const std::span<std::uint32_t> pixels = bitmap->pixels();
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t(y) * width);
    }
    if (!readPixels(png, info, rows.data())) {
        return nullptr;
    }
    premultiply(pixels);
    return bitmap;
}

} // namespace

std::shared_ptr<BitmapData> PngCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    Source source{bytes, 0, &error};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, stopOnError, ignoreWarning);
    if (png == nullptr) {
        error = "libpng could not start";
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return nullptr;
    }
    png_set_read_fn(png, &source, readFromSource);
    // The CRC-32 of every chunk, checked as always, already covers the compressed image data: zlib's own
    // checksum of the inflated bytes adds nothing but a pass over every pixel.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    auto bitmap = decodeWith(png, info, error);
    png_destroy_read_struct(&png, &info, nullptr);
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
