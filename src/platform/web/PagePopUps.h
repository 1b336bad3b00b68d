#pragma once

#include <string_view>

namespace platform::web {

// The lists a page's selects open. A headless browser draws them as pop-ups of its own, outside the page, which
// a picture of the page never shows: every document asks for the selects' base look, whose list the page draws
// itself over its content, in a style sheet whose rule for selects weighs least of all (any rule of the page's
// author for selects overrides it).
class PagePopUps {
public:
    PagePopUps() = delete;

    // Runs at the start of every document of the page, frames too.
    static std::string_view script();
};

} // namespace platform::web
