#pragma once

#include <string_view>

namespace platform::web {

// A page's call to print. A browser with a display opens its print preview over the page, in the page's window,
// and holds the page's script until someone closes it, which nobody can; a headless one returns at once, having
// printed nothing. Every document's `print` is made to do so.
class PagePrinting {
public:
    PagePrinting() = delete;

    // Runs at the start of every document of the page and of its frames, those of other processes too.
    static std::string_view script();
};

} // namespace platform::web
