#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Point.h"
#include "platform/text/Fwd.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skerrowin::fla {

// The art of one interface symbol: the picture "gui/<symbol>.svg" of the application folder, read
// once per run. Its elements are found by path ids, the names of the children from the symbol down
// joined by dots ("choiceSlider.cursor"); the symbol itself is the empty path:
// - a clip sits at the top left corner of the element bearing its path (at its parent's origin when
//   there is none); frame N of a clip shows the element "<path>.frameN" ("frameN" for the symbol),
//   and a one-frame clip without children of its own shows its own element when it has no such frame;
// - a text field takes the box of its element and its text style from the element's attributes
//   "data-font-size", "data-text-color" (#RRGGBB), "data-bold", "data-align" (left, center, right)
//   and "data-wrap" ("true" wraps lines at the box's width).
// A picture that is missing or broken is logged once, naming the file; its symbols then show nothing
// but still have every child.
class SymbolArt {
public:
    using ObjectPtr = std::shared_ptr<platform::display::DisplayObject>;
    using ClipPtr = std::shared_ptr<platform::display::MovieClip>;
    using TextFieldPtr = std::shared_ptr<platform::text::TextField>;

    // The file of a symbol's art, in the application folder.
    static std::string fileOf(std::string_view symbol);

    explicit SymbolArt(std::string_view symbol);

    // A child clip with its frames, showing children above them on every frame.
    [[nodiscard]] ClipPtr clip(std::string_view path, int frames = 1, std::vector<ObjectPtr> children = {}) const;
    // A child clip placed by its element but showing nothing of it: a holder for what code adds.
    [[nodiscard]] ClipPtr holder(std::string_view path) const;
    [[nodiscard]] TextFieldPtr textField(std::string_view path) const;
    // The clip that a slider block drives: "cursor", "barScroll", "container", "waitAnim", "maskReference"
    // (the window, whose height the slider reads) and the text field "infos"; it shows nothing below the
    // window's bottom.
    [[nodiscard]] ClipPtr slider(std::string_view path) const;
    // Gives the symbol itself its frames, each showing children above the frame's art.
    void fill(platform::display::MovieClip& symbol, int frames, std::vector<ObjectPtr> children) const;

private:
    [[nodiscard]] platform::geom::Point origin(std::string_view path) const;
    [[nodiscard]] ClipPtr placed(std::string_view path) const;
    void fillClip(platform::display::MovieClip& clip, std::string_view path, int frames,
                  std::vector<ObjectPtr> children) const;

    std::shared_ptr<const platform::display::SvgArt> m_art;
};

} // namespace skerrowin::fla
