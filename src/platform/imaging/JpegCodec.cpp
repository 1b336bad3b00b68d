/*
 * Decodes a JPEG in two steps with one libturbojpeg handle: the header gives the size for the
 * bitmap, then the pixels are decompressed straight into the bitmap's memory. The handle also
 * carries the error state, so error texts are read from it before it is destroyed.
 */
#include "platform/imaging/JpegCodec.h"

#include "platform/display/BitmapData.h"
#include "platform/imaging/TurboJpegLibrary.h"

#include <bit>
#include <climits>

namespace platform::imaging {

namespace {

// The byte order that makes each pixel one native 0xAARRGGBB word; the decoder sets alpha to 0xFF.
constexpr int nativeFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

struct HandleCloser {
    const TurboJpegLibrary* library;
    void operator()(void* handle) const { library->Destroy(handle); }
};

} // namespace

std::shared_ptr<display::BitmapData> JpegCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    // The library takes the size as an unsigned long, which is narrower than size_t on some
    // platforms.
    if (bytes.empty() || bytes.size() > ULONG_MAX) {
        error = "no JPEG data";
        return nullptr;
    }
    const TurboJpegLibrary* tj = TurboJpegLibrary::get();
    if (tj == nullptr) {
        error = "no JPEG decoder: " + TurboJpegLibrary::error();
        return nullptr;
    }
    std::unique_ptr<void, HandleCloser> handle(tj->InitDecompress(), HandleCloser{tj});
    if (!handle) {
        // With no handle to ask, a null one fetches the library's global error text.
        error = tj->GetErrorStr2(nullptr);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tj->DecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) !=
        0) {
        error = tj->GetErrorStr2(handle.get());
        return nullptr;
    }
    auto bitmap = display::BitmapData::create(width, height, false, 0xFF000000u);
    if (!bitmap) {
        error = "image too large";
        return nullptr;
    }
    // Each pixel is one 32-bit word, so a row is width * 4 bytes with no padding.
    auto* pixels = reinterpret_cast<unsigned char*>(bitmap->pixels().data());
    // Progressive files with thousands of scans take minutes to decode; no real image has that many.
    if (tj->Decompress2(handle.get(), bytes.data(), bytes.size(), pixels, width, width * 4, height, nativeFormat,
                        TJFLAG_LIMITSCANS) != 0 &&
        tj->GetErrorCode(handle.get()) != TJERR_WARNING) {
        // Reached only for fatal errors: after a mere warning, the picture decoded so far is kept.
        error = tj->GetErrorStr2(handle.get());
        return nullptr;
    }
    return bitmap;
}

} // namespace platform::imaging
