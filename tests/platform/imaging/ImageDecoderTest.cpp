/*
 * Feeds PNG, JPEG and GIF bytes, built in memory, to one decode call and checks the pixels or the
 * refusal that comes back. Good images go through a helper that reports the decoder's error text,
 * and their pixels are then compared as ARGB. Bad ones are rows of a parameterized suite, each of
 * which must give a null bitmap and a non-empty reason. Several of those rows start as valid files
 * whose size fields are overwritten or whose second half is cut off.
 */
#include "platform/imaging/ImageDecoder.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace platform::imaging {
namespace {

using display::BitmapData;
using testsupport::gifFile;
using testsupport::GifFrame;
using testsupport::jpegFile;

// Records a failure but still returns null, because gtest's ASSERT macros cannot be used in a
// function that returns a value. Callers therefore assert on the result before using it.
std::shared_ptr<BitmapData> decoded(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto bitmap = ImageDecoder::decode(bytes, error);
    EXPECT_NE(bitmap, nullptr) << error;
    return bitmap;
}

// Each channel of `actual` within `tolerance` of `expected` (JPEG is lossy).
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Alpha is compared too, so a wrong opacity fails like a wrong colour; the first channel out
    // of range ends the check.
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>(actual >> shift & 0xFF);
        const int e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ImageDecoder, PngKeepsItsTransparency) {
    auto original = BitmapData::create(2, 2, true, 0u);
    original->setPixel32(1, 0, 0x80FF0000u);
    original->setPixel32(0, 1, 0xFF00FF00u);
    auto bitmap = decoded(display::PngCodec::encode(*original));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->transparent());
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    // Compared with what the original reads back, not with the literal written, so a change made
    // by the bitmap's own storage is not blamed on the codec.
    EXPECT_EQ(bitmap->getPixel32(1, 0), original->getPixel32(1, 0));
    EXPECT_EQ(bitmap->getPixel32(0, 1), 0xFF00FF00u);
}

TEST(ImageDecoder, JpegGivesAnOpaqueBitmapOfItsColours) {
    // The colours meet at x = 8, a boundary of JPEG's 8 x 8 blocks, and the samples at x = 2 and x
    // = 13 keep clear of any blurring at that seam.
    auto bitmap = decoded(jpegFile(16, 8, [](int x, int) { return x < 8 ? 0xD02010u : 0x1030C0u; }));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 16);
    EXPECT_EQ(bitmap->height(), 8);
    EXPECT_FALSE(bitmap->transparent());
    EXPECT_TRUE(near(bitmap->getPixel32(2, 3), 0xFFD02010u, 8));
    EXPECT_TRUE(near(bitmap->getPixel32(13, 5), 0xFF1030C0u, 8));
}

const std::vector<std::uint32_t> fourColours{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TEST(ImageDecoder, GifColoursAndTransparentIndex) {
    GifFrame frame{0, 0, 3, 2, {1, 2, 3, 0, 3, 1}};
    // Index 0 is black in the palette, so pixel (0, 1) would read 0xFF000000 rather than 0 if this
    // setting were ignored.
    frame.transparentIndex = 0;
    auto bitmap = decoded(gifFile(3, 2, fourColours, {frame}));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->transparent());
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(bitmap->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap->getPixel32(0, 1), 0u);
    EXPECT_EQ(bitmap->getPixel32(1, 1), 0xFF0000FFu);
}

TEST(ImageDecoder, InterlacedGifRowsLandInPlace) {
    // GIF interlacing stores rows 0 and 8, then 4, then 2, 6 and 10, then the odd rows. Eleven
    // rows give every pass something to hold and are not a multiple of 8.
    constexpr int height = 11;
    GifFrame frame{0, 0, 2, height, {}};
    frame.interlaced = true;
    for (int y = 0; y < height; ++y) {
        // Indices are listed from top to bottom, and the colour changes with each row. If the
        // stored order were kept, row 8 with colour 0 would land on row 1, where colour 1 is
        // expected.
        frame.indices.push_back(static_cast<std::uint8_t>(y % 4));
        frame.indices.push_back(static_cast<std::uint8_t>((y + 1) % 4));
    }
    auto bitmap = decoded(gifFile(2, height, fourColours, {frame}));
    ASSERT_NE(bitmap, nullptr);
    for (int y = 0; y < height; ++y) {
        EXPECT_EQ(bitmap->getPixel32(0, y), 0xFF000000u | fourColours[y % 4]) << "row " << y;
        EXPECT_EQ(bitmap->getPixel32(1, y), 0xFF000000u | fourColours[(y + 1) % 4]) << "row " << y;
    }
}

TEST(ImageDecoder, GifFrameIsPlacedOnItsScreenAndClippedToIt) {
    // 3 x 2 at (2, 1) on a 4 x 2 screen: its last column and last row fall outside.
    GifFrame frame{2, 1, 3, 2, {1, 2, 3, 3, 3, 3}};
    // Only indices 1 and 2 fall on the screen. The 3s are the clipped ones, so blue showing up
    // anywhere would mean a wrapped or misplaced row. Screen pixels the frame does not cover stay
    // fully transparent, even though the frame names no transparent index.
    auto bitmap = decoded(gifFile(4, 2, fourColours, {frame}));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), 4);
    EXPECT_EQ(bitmap->height(), 2);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0u);
    EXPECT_EQ(bitmap->getPixel32(1, 1), 0u);
    EXPECT_EQ(bitmap->getPixel32(2, 1), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(3, 1), 0xFF00FF00u);
}

TEST(ImageDecoder, AnimatedGifShowsItsFirstFrameInItsOwnPalette) {
    GifFrame first{0, 0, 1, 1, {0}};
    // Index 0 is black in the shared palette, so 0x123456 can only come from this one. The second
    // frame would paint the pixel white if it were drawn over the first.
    first.localPalette = {0x123456, 0x000000};
    GifFrame second{0, 0, 1, 1, {1}};
    // With a palette of its own too: the encoder forgets a frame's palette when the next has none.
    second.localPalette = {0xFFFFFF, 0xFFFFFF};
    auto bitmap = decoded(gifFile(1, 1, fourColours, {first, second}));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFF123456u);
}

TEST(ImageDecoder, GifIndexBeyondThePaletteIsTransparent) {
    // Coded against a local 4-colour palette, which is then cut out: the 2-colour screen palette applies.
    GifFrame frame{0, 0, 2, 1, {1, 3}};
    // Coding against four colours is what allows index 3 into the pixel data at all.
    frame.localPalette = fourColours;
    auto bytes = gifFile(2, 1, {0x000000, 0xFFFFFF}, {frame});
    // Header (6), screen (7), screen palette (6), then the image descriptor: its flags at 9, its palette after.
    constexpr std::size_t descriptor = 19;
    // 0x2C marks an image descriptor. Checking it first keeps the edits below from hitting other
    // bytes if the encoder's layout differs.
    ASSERT_EQ(bytes[descriptor], 0x2C);
    // The top bit of the flags announces a local palette.
    bytes[descriptor + 9] &= 0x7F;
    // Four colours of 3 bytes each make 12. With the flag cleared, leaving them in would make the
    // decoder read them as image data.
    bytes.erase(bytes.begin() + descriptor + 10, bytes.begin() + descriptor + 10 + 12);
    auto bitmap = decoded(bytes);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->getPixel32(1, 0), 0u);
}

// Needs four readable bytes from `at` on.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Overwrites `size` bytes in place, most significant first: 0x1234 with size 2 writes 0x12, then
// 0x34. Higher bytes of the value are dropped, and the vector never grows.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int index = 0; index < size; ++index) {
        bytes[at + static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - index)));
    }
}

// A real PNG whose header claims `width` x `height` (its checksum made to match).
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto bytes = display::PngCodec::encode(*BitmapData::create(1, 1));
    // Signature (8), length (4), "IHDR" (4), then width and height.
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    const std::uint32_t length = bigEndian(bytes, 8);
    // A PNG checksum covers the chunk type and its data but not the length field. IHDR data is 13
    // bytes, so 17 bytes from offset 12 are summed and the result goes to offset 29. A stale
    // checksum could get the file refused for that instead of its size.
    putBigEndian(bytes, 16 + length, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 4 + length)), 4);
    return bytes;
}

// A real JPEG whose frame header claims `width` x `height`.
std::vector<std::uint8_t> jpegClaiming(std::uint16_t width, std::uint16_t height) {
    auto bytes = jpegFile(8, 8, [](int, int) { return 0x808080u; });
    // Starts after the two-byte start marker; the bound keeps the last byte written, at + 8,
    // inside the file.
    for (std::size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {
            // After the marker come a two-byte length and one byte of precision, then height
            // before width.
            putBigEndian(bytes, at + 5, height, 2);
            putBigEndian(bytes, at + 7, width, 2);
            break;
        }
    }
    return bytes;
}

// A GIF whose logical screen claims `width` x `height` (little-endian fields after the signature).
std::vector<std::uint8_t> gifClaiming(std::uint16_t width, std::uint16_t height) {
    auto bytes = gifFile(1, 1, fourColours, {GifFrame{0, 0, 1, 1, {1}}});
    // Only the screen size changes; the frame inside stays 1 x 1.
    bytes[6] = static_cast<std::uint8_t>(width);
    bytes[7] = static_cast<std::uint8_t>(width >> 8);
    bytes[8] = static_cast<std::uint8_t>(height);
    bytes[9] = static_cast<std::uint8_t>(height >> 8);
    return bytes;
}

std::vector<std::uint8_t> cutShort(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> text(const std::string& content) {
    return {content.begin(), content.end()};
}

// One refused input. The name becomes part of the test's name, so it must be unique and hold only
// characters gtest accepts there.
struct Refused {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// gtest finds this by argument-dependent lookup and prints the row's name instead of its bytes.
void PrintTo(const Refused& row, std::ostream* out) {
    *out << row.name;
}

class ImageDecoderRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(ImageDecoderRefusal, GivesNoBitmapAndAReason) {
    std::string error;
    // Null alone is not enough: the caller also needs a message to report.
    EXPECT_EQ(ImageDecoder::decode(GetParam().bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The two oversized PNGs differ in kind: 100000 x 1 is few pixels with one very long side, while
// 8000 x 8000 has shorter sides but 64 million pixels.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ImageDecoderRefusal,
    ::testing::Values(
        Refused{"Empty", {}}, Refused{"Text", text("<html>not found</html>")},
        Refused{"CompiledLibrary", text("FWS\x0a\x10\x00\x00\x00")},
        Refused{"PngHeaderOnly", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        Refused{"PngTooWide", pngClaiming(100000, 1)}, Refused{"PngTooManyPixels", pngClaiming(8000, 8000)},
        Refused{"PngCutShort", cutShort(display::PngCodec::encode(*BitmapData::create(40, 40, true, 0x12345678u)))},
        Refused{"JpegSignatureOnly", {0xFF, 0xD8, 0xFF}}, Refused{"JpegTooLarge", jpegClaiming(60000, 60000)},
        Refused{"JpegZeroHeight", jpegClaiming(8, 0)}, Refused{"GifSignatureOnly", text("GIF89a")},
        Refused{"GifTooLarge", gifClaiming(65535, 65535)}, Refused{"GifEmptyScreen", gifClaiming(0, 0)},
        Refused{"GifWithoutImage", gifFile(2, 2, fourColours, {})},
        Refused{"GifCutShort",
                cutShort(gifFile(64, 64, fourColours, {GifFrame{0, 0, 64, 64, std::vector<std::uint8_t>(4096, 2)}}))}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform::imaging
