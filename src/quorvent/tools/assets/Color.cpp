/*
 * Does arithmetic on packed 24-bit colours, either on the whole number or on its three channels.
 * Channel-wise operations unpack with toRGB, combine and pack again, while results built by
 * arithmetic on doubles go through one limiting step before they become integers.
 */
#include "quorvent/tools/assets/Color.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/MathRandom.h"
#include "platform/ecma/MathRound.h"
#include "platform/ecma/NumberParse.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace quorvent::tools::assets {
namespace {

constexpr double largest = 0xFFFFFF;

std::uint32_t limited(double packed) {
    // NaN passes through std::clamp unchanged and its conversion to an integer is undefined, so it
    // is caught first.
    if (std::isnan(packed)) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::clamp(packed, 0.0, largest));
}

std::uint32_t pack(const std::array<std::int32_t, 3>& channels) {
    // Masks nothing: each channel must already be within 0 to 255, or it would run into its
    // neighbours.
    return static_cast<std::uint32_t>((channels[0] << 16) | (channels[1] << 8) | channels[2]);
}

template <typename Combine>
std::uint32_t perChannel(std::uint32_t a, std::uint32_t b, Combine combine) {
    const auto left = Color::toRGB(a);
    const auto right = Color::toRGB(b);
    return pack({combine(left[0], right[0]), combine(left[1], right[1]), combine(left[2], right[2])});
}

} // namespace

std::string Color::toHex(std::uint32_t color) {
    return fmt::format("0x{:06X}", color);
}

std::uint32_t Color::grayHex(std::int32_t level) {
    // Level 128 gives 0x808080; a level above 255 ends as white and a negative one as black.
    return limited(static_cast<double>(level) * 0x010101);
}

std::uint32_t Color::max(std::uint32_t a, std::uint32_t b) {
    return perChannel(a, b, [](std::int32_t l, std::int32_t r) { return std::max(l, r); });
}

std::uint32_t Color::min(std::uint32_t a, std::uint32_t b) {
    return perChannel(a, b, [](std::int32_t l, std::int32_t r) { return std::min(l, r); });
}

std::uint32_t Color::clamp(std::uint32_t color) {
    // Limits the packed number, not each channel: 0x1000000 becomes white.
    return std::min<std::uint32_t>(color, WHITE);
}

std::uint32_t Color::darken(std::uint32_t color, std::int32_t level) {
    // Channel by channel: subtracting the packed grey would borrow across channels and wrap to white.
    return perChannel(clamp(color), grayHex(level), [](std::int32_t c, std::int32_t g) { return std::max(0, c - g); });
}

std::uint32_t Color::tint(std::uint32_t color, double t) {
    const auto channels = toRGB(color);
    double packed = 0;
    for (const std::int32_t c : channels) {
        // Each pass moves the earlier channels up one byte and adds the next, red first. A channel
        // of 55 with t = 0.5 becomes 55 + 200 * 0.5 = 155.
        packed = packed * 0x100 + platform::ecma::mathRound(c + (255 - c) * (1 - t));
    }
    return limited(packed);
}

std::uint32_t Color::rgb(std::int32_t red, std::int32_t green, std::int32_t blue) {
    // Computed in doubles so that large channels cannot overflow a 32-bit integer before the limit
    // applies.
    return limited(static_cast<double>(red) * 0x10000 + static_cast<double>(green) * 0x100 + blue);
}

std::array<std::int32_t, 3> Color::toRGB(std::uint32_t color) {
    return {static_cast<std::int32_t>((color >> 16) & 0xFF), static_cast<std::int32_t>((color >> 8) & 0xFF),
            static_cast<std::int32_t>(color & 0xFF)};
}

std::uint32_t Color::random() {
    return static_cast<std::uint32_t>(platform::ecma::mathRandom() * largest);
}

std::uint32_t Color::fromHtml(std::string_view text) {
    std::string hexadecimal;
    for (const char c : text) {
        // The "0x" prefix makes parseInt read base 16, so "#FF8000" gives 16744448.
        hexadecimal += c == '#' ? std::string_view("0x") : std::string_view(&c, 1);
    }
    return platform::ecma::toUint32(platform::ecma::parseInt(hexadecimal));
}

} // namespace quorvent::tools::assets
