/*
 * Checks that bitmaps and PNG bytes convert into each other without loss and that bad input is
 * refused with a reason. Encoded bitmaps are read back whole, cut short or with one byte altered,
 * while a table of files written by the test support code brings in further colour types, bit
 * depths and interlacing. Both routes end in PngCodec::decode, which is held to one contract: a
 * bitmap on success, or null with the error string filled.
 */
#include "platform/display/PngCodec.h"

#include "platform/display/BitmapData.h"
#include "support/ImageFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using platform::display::BitmapData;
using platform::display::PngCodec;

TEST(PngCodecTest, EncodedBitmapDecodesToTheSamePixels) {
    // Width and height differ so that swapping them shows, and the three pixels left unset check
    // that full transparency survives too.
    const auto bitmap = BitmapData::create(3, 2, true, 0u);
    ASSERT_NE(bitmap, nullptr);
    bitmap->setPixel32(0, 0, 0xFFFF0000u);
    bitmap->setPixel32(1, 0, 0x8000FF00u);
    bitmap->setPixel32(2, 1, 0x400000FFu);

    const std::vector<std::uint8_t> file = PngCodec::encode(*bitmap);
    // The PNG signature takes 8 bytes, with its letters starting at index 1, so a file with any
    // chunk in it is longer than that.
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file[1], 'P');

    std::string error;
    const auto decoded = PngCodec::decode(file, error);
    ASSERT_NE(decoded, nullptr) << error;
    ASSERT_EQ(decoded->width(), 3);
    ASSERT_EQ(decoded->height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Compared with what the source bitmap reads back, not with the literals set above, so
            // rounding of translucent colours inside the bitmap does not count against the codec.
            EXPECT_EQ(decoded->getPixel32(x, y), bitmap->getPixel32(x, y)) << x << "," << y;
        }
    }
}

TEST(PngCodecTest, BytesThatAreNoPngGiveAReason) {
    // No bytes at all, and 7 bytes, which is one short of a whole signature.
    const std::vector<std::uint8_t> cases[] = {{}, {'n', 'o', 't', ' ', 'p', 'n', 'g'}};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_EQ(PngCodec::decode(bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(PngCodecTest, TruncatedFileFailsCleanly) {
    const auto bitmap = BitmapData::create(16, 16, true, 0xFF336699u);
    ASSERT_NE(bitmap, nullptr);
    std::vector<std::uint8_t> file = PngCodec::encode(*bitmap);
    // Half the file still has its signature but has lost its end chunk, so decoding starts well
    // and then runs out of bytes.
    file.resize(file.size() / 2);
    std::string error;
    EXPECT_EQ(PngCodec::decode(file, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The image data is guarded by the chunks' CRC-32: a changed byte of it is refused, while the zlib checksum
// inside it is not read (a file whose chunk checksum was made again over a changed one decodes).
TEST(PngCodecTest, TheChunkChecksumGuardsTheImageData) {
    const auto bitmap = BitmapData::create(16, 16, true, 0xFF336699u);
    ASSERT_NE(bitmap, nullptr);
    const std::vector<std::uint8_t> file = PngCodec::encode(*bitmap);
    const auto read32 = [&](std::size_t at) {
        // PNG lengths are big-endian. Each byte is widened before its shift, because 0x80 or more
        // shifted left by 24 would not fit a signed int.
        return std::uint32_t(file[at]) << 24 | std::uint32_t(file[at + 1]) << 16 | std::uint32_t(file[at + 2]) << 8 |
               std::uint32_t(file[at + 3]);
    };
    // Walks the chunks from just after the signature. A chunk is a 4-byte length, a 4-byte type,
    // the data and a 4-byte CRC, so the next one starts 12 bytes plus the length further on: the
    // 13-byte header chunk at 8 leads to 33.
    std::size_t idat = 8;
    while (idat + 8 < file.size() && std::string(file.begin() + idat + 4, file.begin() + idat + 8) != "IDAT") {
        idat += 12 + read32(idat);
    }
    // The walk also stops at the end of the file, so this tells a found chunk from a missing one
    // before its length is read.
    ASSERT_LT(idat + 8, file.size());
    const std::size_t dataEnd = idat + 8 + read32(idat);
    struct Case {
        const char* name;
        std::size_t changed;
        bool remakeCrc;
        bool decodes;
    };
    // Offset 10 is the third data byte, just past the two-byte zlib header. The last data byte
    // belongs to the zlib checksum, which closes the stream.
    for (const Case& c : {Case{"an image byte", idat + 10, false, false},
                          Case{"the zlib checksum, the chunk's remade", dataEnd - 1, true, true}}) {
        std::vector<std::uint8_t> changed = file;
        changed[c.changed] ^= 0x5A;
        if (c.remakeCrc) {
            // The CRC covers the type and the data but not the length, hence the start at idat +
            // 4. It is stored high byte first, right after the data.
            const uLong crc = crc32(0, changed.data() + idat + 4, static_cast<uInt>(dataEnd - idat - 4));
            for (int shift = 24, at = 0; shift >= 0; shift -= 8, ++at) {
                changed[dataEnd + at] = static_cast<std::uint8_t>(crc >> shift);
            }
        }
        std::string error;
        const auto decoded = PngCodec::decode(changed, error);
        EXPECT_EQ(decoded != nullptr, c.decodes) << c.name << ": " << error;
        if (decoded != nullptr) {
            EXPECT_EQ(decoded->getPixel32(5, 5), 0xFF336699u) << c.name;
        }
    }
}

TEST(PngCodecTest, DisposedBitmapEncodesToNothing) {
    const auto bitmap = BitmapData::create(2, 2);
    bitmap->dispose();
    EXPECT_TRUE(PngCodec::encode(*bitmap).empty());
}

namespace {

// One row of the table below: a file to write and the pixels its decoding must give.
struct WrittenPng {
    const char* what;
    testsupport::PngImage image;
    // Straight 0xAARRGGBB, row after row.
    std::vector<std::uint32_t> pixels;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its label.
std::ostream& operator<<(std::ostream& out, const WrittenPng& c) {
    return out << c.what;
}

// Samples are interleaved by channel, row after row, each in the range of the bit depth: 0 to 3
// for 2 bits.
testsupport::PngImage png(int width, int height, int colourType, int bitDepth, std::vector<std::uint16_t> samples) {
    testsupport::PngImage image;
    image.width = width;
    image.height = height;
    image.colourType = colourType;
    image.bitDepth = bitDepth;
    image.samples = std::move(samples);
    return image;
}

testsupport::PngImage withGamma(testsupport::PngImage image, int gamma) {
    image.gamma = gamma;
    return image;
}

testsupport::PngImage interlaced(testsupport::PngImage image) {
    image.interlaced = true;
    return image;
}

testsupport::PngImage withPalette(testsupport::PngImage image, std::vector<std::uint32_t> palette) {
    image.palette = std::move(palette);
    return image;
}

std::vector<std::uint16_t> rainbow3x3() {
    std::vector<std::uint16_t> samples;
    for (std::uint16_t i = 0; i < 9; ++i) {
        // All nine pixels differ, so one put in the wrong place by the interlacing shows. The
        // last, i = 8, is 128, 247, 8.
        samples.insert(samples.end(), {std::uint16_t(i * 16), std::uint16_t(255 - i), std::uint16_t(i)});
    }
    return samples;
}

std::vector<std::uint32_t> rainbow3x3Pixels() {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 9; ++i) {
        // Must stay in step with the samples above: i = 8 gives 0xFF80F708.
        pixels.push_back(0xFF000000u | (i * 16) << 16 | (255 - i) << 8 | i);
    }
    return pixels;
}

class WrittenPngs : public testing::TestWithParam<WrittenPng> {};

// Samples are taken as written: 16-bit ones by their high byte, with no gamma or colour space applied.
TEST_P(WrittenPngs, DecodeToTheirSamples) {
    std::string error;
    const auto bitmap = PngCodec::decode(testsupport::pngFile(GetParam().image), error);
    ASSERT_NE(bitmap, nullptr) << error;
    ASSERT_EQ(bitmap->width(), GetParam().image.width);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            pixels.push_back(bitmap->getPixel32(x, y));
        }
    }
    // Comparing whole vectors also checks the height, since a missing or extra row changes their
    // length.
    EXPECT_EQ(pixels, GetParam().pixels);
}

// A 2-bit grey of 3 widens to 0xFF, and a fully transparent palette entry loses its colour and
// reads as 0. PNG stores gamma times 100000, so 100000 means 1.0, which must leave the samples
// alone. At 3 x 3 the second and third Adam7 passes hold no pixels.
INSTANTIATE_TEST_SUITE_P(
    Files, WrittenPngs,
    testing::Values(
        WrittenPng{"Rgb16", png(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x1234, 0x3456, 0x5678}), {0xFF123456u}},
        WrittenPng{"Rgba16",
                   png(2, 1, PNG_COLOR_TYPE_RGBA, 16, {0x1234, 0x3456, 0x5678, 0xFFFF, 0xFFFF, 0, 0, 0x80FF}),
                   {0xFF123456u, 0x80FF0000u}},
        WrittenPng{"Grey16", png(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0x1234}), {0xFF121212u}},
        WrittenPng{"GreyAlpha16", png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x1234, 0xFFFF}), {0xFF121212u}},
        WrittenPng{"Rgb16WithLinearGamma",
                   withGamma(png(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x1234, 0x3456, 0x5678}), 100000),
                   {0xFF123456u}},
        WrittenPng{"Rgb8WithLinearGamma",
                   withGamma(png(1, 1, PNG_COLOR_TYPE_RGB, 8, {0x12, 0x34, 0x56}), 100000),
                   {0xFF123456u}},
        WrittenPng{"Grey2", png(2, 1, PNG_COLOR_TYPE_GRAY, 2, {0, 3}), {0xFF000000u, 0xFFFFFFFFu}},
        WrittenPng{"PaletteWithTransparency",
                   withPalette(png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}), {0xFF123456u, 0x00FF0000u}),
                   {0xFF123456u, 0x00000000u}},
        WrittenPng{"InterlacedRgb8", interlaced(png(3, 3, PNG_COLOR_TYPE_RGB, 8, rainbow3x3())), rainbow3x3Pixels()}));

} // namespace
