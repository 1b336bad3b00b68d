/*
 * Builds the display objects of an interface symbol from its SVG picture. The constructor takes
 * the shared picture from artOf; clip, holder and textField then look up elements by dotted path,
 * and placed turns their picture coordinates into positions relative to the parent. fillClip makes
 * the timelines for both child clips and the symbol itself, and slider combines these pieces. The
 * picture may be null, so each lookup tests m_art first and the objects are still made without it.
 */
#include "game/skerrowin/fla/SymbolArt.h"

#include "platform/Folders.h"
#include "platform/display/MovieClip.h"
#include "platform/display/MovieClipFrame.h"
#include "platform/display/SvgArt.h"
#include "platform/display/SvgShape.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberParse.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace skerrowin::fla {

using platform::display::MovieClip;
using platform::display::SvgArt;
using platform::geom::Point;

namespace {

// Each file is read once; a file that failed stays failed, so it is logged once.
std::shared_ptr<const SvgArt> artOf(std::string_view symbol) {
    // Keyed by the file's full path, so every SymbolArt of one symbol shares a single picture; a
    // null pointer is the entry of a failed load.
    static std::map<std::string, std::shared_ptr<const SvgArt>, std::less<>> read;
    const std::string file = (platform::Folders::application() / SymbolArt::fileOf(symbol)).string();
    if (auto found = read.find(file); found != read.end()) {
        return found->second;
    }
    std::string error;
    auto art = SvgArt::load(file, error);
    if (art == nullptr) {
        quorvent::monitoring::Monitoring::log(quorvent::monitoring::Criticality::error,
                                              platform::ecma::formatText("The interface symbol {} shows nothing: {}",
                                                                         platform::ecma::inQuotes(symbol), error),
                                              "gui");
    }
    return read.emplace(file, std::move(art)).first->second;
}

std::string join(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : std::string(path) + "." + std::string(name);
}

// "a.b.c" gives "a.b", and "a" gives the empty path, which is the symbol itself. The result points
// into the caller's text and must not outlive it.
std::string_view parentOf(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
}

std::string_view nameOf(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

// "#FF8000" is read as 0xFF8000, which is 16744448. Text of another length or without the leading
// # gives no colour.
std::optional<std::uint32_t> colourOf(const std::optional<std::string>& text) {
    if (!text || text->size() != 7 || (*text)[0] != '#') {
        return std::nullopt;
    }
    const double value = platform::ecma::parseInt("0x" + text->substr(1));
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// An attribute that is absent leaves the format's own default, as does a size that is not a
// positive number. An alignment other than center or right counts as left.
platform::text::TextFormat formatOf(const SvgArt& art, const std::string& id) {
    platform::text::TextFormat format;
    if (const auto size = art.attribute(id, "data-font-size")) {
        const double value = platform::ecma::parseFloat(*size);
        if (std::isfinite(value) && value > 0) {
            format.size = value;
        }
    }
    format.color = colourOf(art.attribute(id, "data-text-color"));
    if (const auto bold = art.attribute(id, "data-bold")) {
        format.bold = *bold == "true";
    }
    if (const auto align = art.attribute(id, "data-align")) {
        if (*align == "center") {
            format.align = platform::text::TextFormatAlign::center;
        } else if (*align == "right") {
            format.align = platform::text::TextFormatAlign::right;
        } else {
            format.align = platform::text::TextFormatAlign::left;
        }
    }
    return format;
}

} // namespace

std::string SymbolArt::fileOf(std::string_view symbol) {
    return "gui/" + std::string(symbol) + ".svg";
}

SymbolArt::SymbolArt(std::string_view symbol) : m_art(artOf(symbol)) {}

// Climbs towards the symbol until an element with a box is found; the empty path ends the climb at
// (0, 0). With no element for "choiceSlider.cursor" the result is the origin of "choiceSlider".
Point SymbolArt::origin(std::string_view path) const {
    if (path.empty()) {
        return {};
    }
    if (const auto box = m_art == nullptr ? std::nullopt : m_art->bounds(path)) {
        return {box->x, box->y};
    }
    return origin(parentOf(path));
}

SymbolArt::ClipPtr SymbolArt::placed(std::string_view path) const {
    auto clip = std::make_shared<MovieClip>();
    clip->setName(std::string(nameOf(path)));
    const Point here = origin(path);
    const Point parent = origin(parentOf(path));
    // Bounds are in the picture's coordinates, while a clip's position counts from its parent: an
    // element at (130, 55) in a parent at (100, 40) is placed at (30, 15). An element without a
    // box inherits the parent's origin and lands at (0, 0).
    clip->setX(here.x - parent.x);
    clip->setY(here.y - parent.y);
    return clip;
}

void SymbolArt::fillClip(MovieClip& clip, std::string_view path, int frames, std::vector<ObjectPtr> children) const {
    std::vector<platform::display::MovieClipFrame> timeline;
    const Point at = origin(path);
    for (int frame = 1; frame <= frames; ++frame) {
        platform::display::MovieClipFrame shown;
        std::string look = join(path, platform::ecma::formatText("frame{}", frame));
        // The whole element stands in for a missing frame1 only when the clip has one frame and no
        // children. With children it would draw their art a second time, as their elements lie
        // inside it by path.
        if (m_art != nullptr && !m_art->has(look) && frames == 1 && children.empty() && !path.empty()) {
            look = std::string(path);
        }
        if (m_art != nullptr && m_art->has(look)) {
            shown.children.push_back(std::make_shared<platform::display::SvgShape>(m_art, look, at));
        }
        // Each frame holds the same child objects, not copies, so what is changed on a child in
        // one frame is still there in the next.
        shown.children.insert(shown.children.end(), children.begin(), children.end());
        timeline.push_back(std::move(shown));
    }
    clip.setFrames(std::move(timeline));
    // Must follow setFrames, so that frame 1 is taken from the new timeline.
    clip.gotoAndStop(1);
}

SymbolArt::ClipPtr SymbolArt::clip(std::string_view path, int frames, std::vector<ObjectPtr> children) const {
    auto clip = placed(path);
    fillClip(*clip, path, frames, std::move(children));
    return clip;
}

// Unlike clip, it sets no timeline, so the picture adds nothing to it.
SymbolArt::ClipPtr SymbolArt::holder(std::string_view path) const {
    return placed(path);
}

SymbolArt::TextFieldPtr SymbolArt::textField(std::string_view path) const {
    auto field = std::make_shared<platform::text::TextField>();
    field->setName(std::string(nameOf(path)));
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setMultiline(true);
    const std::string id(path);
    const auto box = m_art == nullptr ? std::nullopt : m_art->bounds(id);
    // Without a box the field keeps its default place, size and style, but it already has its
    // name, so it can still be found.
    if (!box) {
        return field;
    }
    const Point parent = origin(parentOf(path));
    field->setDefaultTextFormat(formatOf(*m_art, id));
    // An absent attribute compares unequal to "true", so wrapping is then off.
    field->setWordWrap(m_art->attribute(id, "data-wrap") == "true");
    // "data-background" takes the same #RRGGBB form as the text colour; without a readable one no
    // background is switched on.
    if (const auto background = colourOf(m_art->attribute(id, "data-background"))) {
        field->setBackground(true);
        field->setBackgroundColor(*background);
    }
    field->setX(box->x - parent.x);
    field->setY(box->y - parent.y);
    field->setWidth(box->width);
    field->setHeight(box->height);
    return field;
}

SymbolArt::ClipPtr SymbolArt::slider(std::string_view path) const {
    auto window = clip(join(path, "maskReference"));
    // It gives the window's size only: the entries under it take the presses.
    window->setMouseEnabled(false);
    // The order of the children is their stacking order: the cursor, the waiting animation and the
    // infos text lie above the container.
    auto slider = clip(path, 1,
                       {clip(join(path, "barScroll")), holder(join(path, "container")), window,
                        clip(join(path, "cursor")), clip(join(path, "waitAnim")), textField(join(path, "infos"))});
    // The list shows through the window's box: a clip to a rectangle costs nothing like a drawn mask.
    slider->setScrollRect(platform::geom::Rectangle(0, 0, slider->width(), window->y() + window->height()));
    return slider;
}

// The symbol's own position is left alone. For the empty path a frame is looked up as "frame1",
// without a dot, and there is no fallback to a whole element: without that frame only the children
// show.
void SymbolArt::fill(MovieClip& symbol, int frames, std::vector<ObjectPtr> children) const {
    fillClip(symbol, "", frames, std::move(children));
}

} // namespace skerrowin::fla
