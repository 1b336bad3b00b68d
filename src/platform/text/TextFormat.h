#pragma once

#include "platform/text/TextFormatAlign.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::text {

// Character and paragraph style; an unset field leaves the style it is applied to unchanged.
// Sizes and leading are pixels, colours 0xRRGGBB.
class TextFormat {
public:
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextFormatAlign> align;
    std::optional<double> leading;

    TextFormat() = default;
    explicit TextFormat(std::optional<std::string> pfont, std::optional<double> psize = {},
                        std::optional<std::uint32_t> pcolor = {}, std::optional<bool> pbold = {},
                        std::optional<bool> pitalic = {}, std::optional<bool> punderline = {},
                        std::optional<TextFormatAlign> palign = {}, std::optional<double> pleading = {})
        : font(std::move(pfont)),
          size(psize),
          color(pcolor),
          bold(pbold),
          italic(pitalic),
          underline(punderline),
          align(palign),
          leading(pleading) {}

    // Every field set: DejaVu Sans, 12 pixels, black, plain, left, no leading.
    static TextFormat defaults();

    // Takes the fields that `over` sets.
    void mergeFrom(const TextFormat& over);

    bool operator==(const TextFormat&) const = default;
};

} // namespace platform::text
