#pragma once

#include <string_view>

namespace platform::web {

// The tooltips of elements' titles. The browser draws one in a window of its own, beside the page's on its
// private display, which a picture of the page never shows: every document draws it itself once the pointer
// rests on an element with a title, in its top layer inside a closed shadow root, and takes it away when the
// pointer moves to another title or leaves, or the player presses, types, scrolls or turns the wheel, as a
// browser does. The SVG `<title>` elements' tooltips are not drawn.
class PageTooltips {
public:
    PageTooltips() = delete;

    // Runs at the start of every document of the page and of its frames, those of other processes too.
    static std::string_view script();
};

} // namespace platform::web
