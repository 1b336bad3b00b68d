#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace platform::display {

// One vector picture (SVG, drawn by librsvg) whose elements are reached by their ids: each can be
// measured and drawn alone, where the whole picture would put it. Units are the picture's own (its
// view box), unchanged. External files named inside are never read; what the text of the picture says
// of an element is read through attribute(). The work of drawing is bounded (SvgCost): a picture that could
// cost more is refused, and an element is drawn over at most maxPixels() pixels.
class SvgArt {
public:
    static constexpr std::size_t maxBytes = 256 * 1024;
    static constexpr int maxDepth = 64;
    static constexpr std::size_t maxElements = 20000;

    // Null, with the reason in error, for text that is too large, too deep, not SVG or not drawable.
    static std::shared_ptr<const SvgArt> read(std::span<const std::uint8_t> bytes, std::string& error);
    // The same for a file; the reason names the file.
    static std::shared_ptr<const SvgArt> load(const std::filesystem::path& file, std::string& error);

    ~SvgArt();
    SvgArt(const SvgArt&) = delete;
    SvgArt& operator=(const SvgArt&) = delete;

    [[nodiscard]] bool has(std::string_view id) const;
    // The element's box without strokes (logical) or with everything it paints (ink); none for an
    // unknown id.
    [[nodiscard]] std::optional<geom::Rectangle> bounds(std::string_view id, bool ink = false) const;
    // How many pixels one drawing of the element may cover when drawn under `matrix` (its linear part counts);
    // 0 for an unknown id or one too costly at that scale.
    [[nodiscard]] std::uint64_t maxPixels(std::string_view id, const geom::Matrix& matrix) const;
    // Draws the element into cr in the picture's units, under cr's current matrix; false when it could not.
    bool draw(cairo_t* cr, std::string_view id) const;
    // The text of one attribute of the element; none when either is missing.
    [[nodiscard]] std::optional<std::string> attribute(std::string_view id, std::string_view name) const;

private:
    struct Parsed;
    struct Boxes {
        geom::Rectangle logical;
        geom::Rectangle ink;
    };

    explicit SvgArt(std::unique_ptr<Parsed> parsed);

    [[nodiscard]] std::optional<Boxes> measure(std::string_view id) const;

    std::unique_ptr<Parsed> m_parsed;
    mutable std::map<std::string, std::optional<Boxes>, std::less<>> m_boxes;
};

} // namespace platform::display
