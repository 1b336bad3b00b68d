#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvent::tools::assets {

// Functions on colours packed as 0xRRGGBB. Results are limited to 0 … 0xFFFFFF.
class Color {
public:
    Color() = delete;

    static constexpr std::uint32_t BLACK = 0x000000;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t RED = 0xFF0000;
    static constexpr std::uint32_t GREEN = 0x00FF00;
    static constexpr std::uint32_t BLUE = 0x0000FF;
    static constexpr std::uint32_t CYAN = 0x00FFFF;
    static constexpr std::uint32_t MAGENTA = 0xFF00FF;
    static constexpr std::uint32_t YELLOW = 0xFFFF00;

    // "0x" and at least six upper-case hexadecimal digits.
    static std::string toHex(std::uint32_t color);
    // The level in all three channels.
    static std::uint32_t grayHex(std::int32_t level);
    static std::uint32_t max(std::uint32_t a, std::uint32_t b);
    static std::uint32_t min(std::uint32_t a, std::uint32_t b);
    static std::uint32_t clamp(std::uint32_t color);
    // Each channel lowered by the grey level, stopping at 0.
    static std::uint32_t darken(std::uint32_t color, std::int32_t level);
    // Each channel moved toward white by (1 - t): t = 1 keeps the colour, t = 0 gives white.
    static std::uint32_t tint(std::uint32_t color, double t);
    // The channels are not masked: a channel above 255 spills into the next one up.
    static std::uint32_t rgb(std::int32_t red, std::int32_t green, std::int32_t blue);
    static std::array<std::int32_t, 3> toRGB(std::uint32_t color);
    // Uniform from 0 to 0xFFFFFE.
    static std::uint32_t random();
    // "#RRGGBB" (or "0x…", or decimal) read like the runtime's parseInt; 0 when unreadable.
    static std::uint32_t fromHtml(std::string_view text);
};

} // namespace quorvent::tools::assets
