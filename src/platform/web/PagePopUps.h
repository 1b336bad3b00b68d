#pragma once

#include <string_view>

namespace platform::web {

// The lists a page's selects open. A headless browser draws them as pop-ups of its own, outside the page, which
// a picture of the page never shows and which take no click: every document and shadow root asks for the
// selects' base look, whose list the page draws itself over its content. The sheet that asks for it comes first
// among the root's adopted sheets and in a cascade layer, so that a rule of the page's outside a layer overrides
// it (an author's `appearance: auto` gives the browser's list back); a layered rule of the page's own style
// elements does not. The script cannot reach a closed shadow root the parser attaches.
class PagePopUps {
public:
    PagePopUps() = delete;

    // Runs at the start of every document of the page and of its frames, those of other processes too.
    static std::string_view script();
};

} // namespace platform::web
