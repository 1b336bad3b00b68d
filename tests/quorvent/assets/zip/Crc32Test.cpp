#include "quorvent/assets/zip/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace quorvent::assets::zip {
namespace {

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 23);
    }
    return bytes;
}

std::uint32_t zlibCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST(Crc32, AgreesWithZlibForEveryLengthAndAlignment) {
    const std::vector<std::uint8_t> bytes = pattern(4096 + 64);
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t size = 0; size <= 300; ++size) {
            const auto piece = std::span(bytes).subspan(offset, size);
            ASSERT_EQ(Crc32::update(0, piece), zlibCrc(0, piece)) << offset << " + " << size;
        }
    }
    const auto large = std::span(bytes).subspan(3, 4096 + 7);
    EXPECT_EQ(Crc32::update(0, large), zlibCrc(0, large));
}

TEST(Crc32, ContinuesFromAnEarlierValue) {
    const std::vector<std::uint8_t> bytes = pattern(1000);
    const auto whole = std::span(bytes);
    EXPECT_EQ(Crc32::update(Crc32::update(0, whole.first(333)), whole.subspan(333)), zlibCrc(0, whole));
    EXPECT_EQ(Crc32::update(0xDEADBEEF, whole), zlibCrc(0xDEADBEEF, whole));
}

TEST(Crc32, KnownValues) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32::update(0, std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    const std::vector<std::uint8_t> zeros(64);
    EXPECT_EQ(Crc32::update(0, zeros), zlibCrc(0, zeros));
}

} // namespace
} // namespace quorvent::assets::zip
