#include "platform/imaging/JpegCodec.h"

#include "platform/display/BitmapData.h"

#include <turbojpeg.h>

#include <bit>
#include <climits>

namespace platform::imaging {

namespace {

// The byte order that makes each pixel one native 0xAARRGGBB word; the decoder sets alpha to 0xFF.
constexpr int nativeFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

std::shared_ptr<display::BitmapData> JpegCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > ULONG_MAX) {
        error = "no JPEG data";
        return nullptr;
    }
    std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) !=
        0) {
        error = tjGetErrorStr2(handle.get());
        return nullptr;
    }
    auto bitmap = display::BitmapData::create(width, height, false, 0xFF000000u);
    if (!bitmap) {
        error = "image too large";
        return nullptr;
    }
    auto* pixels = reinterpret_cast<unsigned char*>(bitmap->pixels().data());
    // Progressive files with thousands of scans take minutes to decode; no real image has that many.
    if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), pixels, width, width * 4, height, nativeFormat,
                      TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        error = tjGetErrorStr2(handle.get());
        return nullptr;
    }
    return bitmap;
}

} // namespace platform::imaging
