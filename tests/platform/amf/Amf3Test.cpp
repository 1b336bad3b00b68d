/*
 * Encodes strings and byte arrays to AMF3 and back, and checks the exact bytes as well as the
 * round trip. An encoded value is a marker, a length field and the raw bytes. The decoder works on
 * a position passed by reference: it moves past one value on success, so values can be read one
 * after another, and stays put on refusal. Everything but inline strings and byte arrays is
 * refused.
 */
#include "platform/amf/Amf3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::amf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A failed encoding is reported here with its reason, and the bytes produced so far are still
// returned, so the caller's comparison runs too.
Bytes encoded(const Amf3Value& value) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(Amf3::encode(value, out, error)) << error;
    return out;
}

// Takes fewer bytes when the output is short, so the comparison fails instead of reading past the
// end.
Bytes head(const Bytes& bytes, std::size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size()))};
}

// Length 63 gives 63 * 2 + 1 = 127, which fits seven bits: 0x7F. Length 64 gives 129 = 1 * 128 +
// 1, so a first byte 0x81 carries the upper group with the high bit saying more follows, then
// 0x01. In the four-byte form the last byte carries eight bits, not seven.
struct LengthCase {
    std::size_t length;
    // The U29 field holding length * 2 + 1.
    Bytes field;
};

// The borders of the one- to four-byte forms of the length field.
const std::vector<LengthCase> lengthCases = {
    {0, {0x01}},
    {1, {0x03}},
    {63, {0x7F}},
    {64, {0x81, 0x01}},
    {8191, {0xFF, 0x7F}},
    {8192, {0x81, 0x80, 0x01}},
    {1048575, {0xFF, 0xFF, 0x7F}},
    {1048576, {0x80, 0xC0, 0x80, 0x01}},
    {3000000, {0x81, 0xB7, 0x8D, 0x81}},
};

TEST(Amf3Test, StringsAndByteArraysRoundTripWithEveryLengthFieldForm) {
    for (const auto& [length, field] : lengthCases) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        for (std::size_t index = 0; index < length; ++index) {
            text[index] = static_cast<char>('a' + index % 26);
        }
        Bytes bytes(length);
        // The product is cut to a byte, and as 31 is odd, 256 bytes in a row take all 256 values,
        // zero and those above 0x7F included.
        for (std::size_t index = 0; index < length; ++index) {
            bytes[index] = static_cast<std::uint8_t>(index * 31);
        }
        for (const Amf3Value& value : {Amf3Value(text), Amf3Value(bytes)}) {
            const Bytes out = encoded(value);
            Bytes expectedHead = {std::holds_alternative<std::string>(value) ? Amf3::stringMarker
                                                                             : Amf3::byteArrayMarker};
            expectedHead.insert(expectedHead.end(), field.begin(), field.end());
            EXPECT_EQ(head(out, expectedHead.size()), expectedHead);
            // The content follows unchanged: for length 64 that is 1 marker byte, 2 field bytes
            // and 64 of content, 67 in all.
            EXPECT_EQ(out.size(), expectedHead.size() + length);

            std::size_t position = 0;
            std::string error;
            auto decoded = Amf3::decode(out, position, error);
            ASSERT_TRUE(decoded) << error;
            EXPECT_EQ(*decoded, value);
            EXPECT_EQ(position, out.size());
        }
    }
}

TEST(Amf3Test, KnownEncodings) {
    EXPECT_EQ(encoded(std::string("abc")), (Bytes{0x06, 0x07, 'a', 'b', 'c'}));
    // One character of two UTF-8 bytes: the field is 2 * 2 + 1 = 5, so the length counts bytes and
    // not characters.
    EXPECT_EQ(encoded(std::string("\xC3\xA9")), (Bytes{0x06, 0x05, 0xC3, 0xA9}));
    EXPECT_EQ(encoded(Bytes{0x00, 0xFF}), (Bytes{0x0C, 0x05, 0x00, 0xFF}));
    EXPECT_EQ(encoded(Bytes{}), (Bytes{0x0C, 0x01}));
}

TEST(Amf3Test, DecodingReadsOneValueAndLeavesWhatFollows) {
    Bytes stream = encoded(std::string("first"));
    const Bytes second = encoded(Bytes{1, 2, 3});
    stream.insert(stream.end(), second.begin(), second.end());

    std::size_t position = 0;
    std::string error;
    EXPECT_EQ(Amf3::decode(stream, position, error), Amf3Value(std::string("first")));
    EXPECT_EQ(Amf3::decode(stream, position, error), Amf3Value(Bytes{1, 2, 3}));
    EXPECT_EQ(position, stream.size());
    // The position now stands at the end, where there is no marker left to read.
    EXPECT_FALSE(Amf3::decode(stream, position, error));
}

TEST(Amf3Test, LengthFieldsLongerThanNeededAreRead) {
    // The two 0x80 bytes add only zero bits in front of 0x07. The value is 7 = 3 * 2 + 1, so three
    // bytes follow.
    const Bytes input = {0x06, 0x80, 0x80, 0x07, 'a', 'b', 'c'};
    std::size_t position = 0;
    std::string error;
    EXPECT_EQ(Amf3::decode(input, position, error), Amf3Value(std::string("abc")));
}

struct RefusalCase {
    const char* name;
    Bytes input;
};

TEST(Amf3Test, EverythingElseIsRefusedWithoutMovingOn) {
    // A length field with its lowest bit clear is a reference to an earlier value, hence the
    // refused 0x00 and 0x02. The oversized one claims 134217727 bytes with two behind it, so a
    // length has to be held against what is left before it is used.
    const std::vector<RefusalCase> cases = {
        {"empty input", {}},
        {"undefined", {0x00}},
        {"null", {0x01}},
        {"false", {0x02}},
        {"true", {0x03}},
        {"integer", {0x04, 0x01}},
        {"double", {0x05, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"xml document", {0x07, 0x01}},
        {"date", {0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"array", {0x09, 0x01, 0x01}},
        {"object", {0x0A, 0x0B, 0x01, 0x01}},
        {"xml", {0x0B, 0x01}},
        {"vector of int", {0x0D, 0x01, 0x00}},
        {"dictionary", {0x11, 0x01, 0x00}},
        {"unknown marker", {0xFF, 0x01}},
        {"string reference", {0x06, 0x00}},
        {"byte array reference", {0x0C, 0x02}},
        {"length field cut short", {0x06, 0x81}},
        {"four-byte length field cut short", {0x0C, 0x80, 0xC0, 0x80}},
        {"no length field", {0x0C}},
        {"string cut short", {0x06, 0x07, 'a', 'b'}},
        {"byte array cut short", {0x0C, 0x81, 0x01, 0x00}},
        {"largest length, nothing behind", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"oversized length", {0x06, 0xBF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        std::size_t position = 0;
        std::string error;
        EXPECT_FALSE(Amf3::decode(input, position, error));
        // Holds even where the marker and part of the length were already read: the caller's
        // position changes only on success.
        EXPECT_EQ(position, 0u);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Amf3Test, DecodingStartsAtThePositionGiven) {
    const Bytes input = {0xAA, 0xBB, 0x06, 0x03, 'z'};
    std::size_t position = 2;
    std::string error;
    EXPECT_EQ(Amf3::decode(input, position, error), Amf3Value(std::string("z")));
    EXPECT_EQ(position, input.size());

    // Three past the end. Subtracting this position from the size would wrap round to a huge
    // unsigned number, so it has to be compared first.
    position = input.size() + 3;
    EXPECT_FALSE(Amf3::decode(input, position, error));
    EXPECT_EQ(position, input.size() + 3);
}

} // namespace
} // namespace platform::amf
