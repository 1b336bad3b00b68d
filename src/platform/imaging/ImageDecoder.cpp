/*
 * Picks a codec by the leading bytes and hands it the whole buffer, signature included. The
 * codec's bitmap and error text go back unchanged, and only data that match no signature get their
 * error here.
 */
#include "platform/imaging/ImageDecoder.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/imaging/GifCodec.h"
#include "platform/imaging/JpegCodec.h"

#include <algorithm>
#include <array>

namespace platform::imaging {

namespace {
constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Three bytes are enough, and no more can be fixed: the byte after them differs between kinds of
// JPEG file.
constexpr std::array<std::uint8_t, 3> jpegSignature{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 6> gif87Signature{'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> gif89Signature{'G', 'I', 'F', '8', '9', 'a'};
} // namespace

std::shared_ptr<display::BitmapData> ImageDecoder::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (startsWith(bytes, pngSignature)) {
        return display::PngCodec::decode(bytes, error);
    }
    if (startsWith(bytes, jpegSignature)) {
        return JpegCodec::decode(bytes, error);
    }
    if (startsWith(bytes, gif87Signature) || startsWith(bytes, gif89Signature)) {
        return GifCodec::decode(bytes, error);
    }
    error = "not a PNG, JPEG or GIF image";
    return nullptr;
}

bool ImageDecoder::startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature) {
    // The size is compared first because equal reads as many bytes as the signature has.
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

} // namespace platform::imaging
