#pragma once

#include <string_view>

namespace platform::web {

// The lists a page's selects open. A headless browser draws them as pop-ups of its own, outside the page, which
// a picture of the page never shows: every document asks, as a style sheet of the lowest weight that any rule of
// its author's overrides, for the selects' base look, whose list the page draws itself over its content.
class PagePopUps {
public:
    PagePopUps() = delete;

    // Runs at the start of every document of the page, frames too.
    static std::string_view script();
};

} // namespace platform::web
