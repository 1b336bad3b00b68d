#include "platform/display/PngCodec.h"

#include "platform/display/BitmapData.h"

#include <gtest/gtest.h>

using platform::display::BitmapData;
using platform::display::PngCodec;

TEST(PngCodecTest, EncodedBitmapDecodesToTheSamePixels) {
    const auto bitmap = BitmapData::create(3, 2, true, 0u);
    ASSERT_NE(bitmap, nullptr);
    bitmap->setPixel32(0, 0, 0xFFFF0000u);
    bitmap->setPixel32(1, 0, 0x8000FF00u);
    bitmap->setPixel32(2, 1, 0x400000FFu);

    const std::vector<std::uint8_t> file = PngCodec::encode(*bitmap);
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file[1], 'P');

    std::string error;
    const auto decoded = PngCodec::decode(file, error);
    ASSERT_NE(decoded, nullptr) << error;
    ASSERT_EQ(decoded->width(), 3);
    ASSERT_EQ(decoded->height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(decoded->getPixel32(x, y), bitmap->getPixel32(x, y)) << x << "," << y;
        }
    }
}

TEST(PngCodecTest, BytesThatAreNoPngGiveAReason) {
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
    file.resize(file.size() / 2);
    std::string error;
    EXPECT_EQ(PngCodec::decode(file, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(PngCodecTest, DisposedBitmapEncodesToNothing) {
    const auto bitmap = BitmapData::create(2, 2);
    bitmap->dispose();
    EXPECT_TRUE(PngCodec::encode(*bitmap).empty());
}
