#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::crypto {
namespace {

struct Vector {
    std::string input;
    const char* digest;
};

// The test suite of RFC 1321.
const std::vector<Vector> rfcVectors = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, TextDigestsMatchTheReferenceVectors) {
    for (const auto& [input, digest] : rfcVectors) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Md5::hexDigest(std::string_view(input)), digest);
    }
}

TEST(Md5Test, ByteDigestsCoverEveryByteIncludingZeros) {
    for (const auto& [input, digest] : rfcVectors) {
        SCOPED_TRACE(input);
        const std::vector<std::uint8_t> bytes(input.begin(), input.end());
        EXPECT_EQ(Md5::hexDigest(bytes), digest);
    }
    const std::vector<std::uint8_t> zeros(3, 0);
    EXPECT_EQ(Md5::hexDigest(zeros), "693e9af84d3dfcc71e640e005bdc5e2e");
    EXPECT_EQ(Md5::hexDigest(std::string_view("\0\0\0", 3)), "693e9af84d3dfcc71e640e005bdc5e2e");
}

} // namespace
} // namespace platform::crypto
