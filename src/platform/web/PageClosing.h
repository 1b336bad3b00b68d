#pragma once

#include <string_view>

namespace platform::web {

// A top document's `window.close()`, which the browser heeds only for a page opened by script, is reported
// through a binding, once; a same-origin frame's `top.close()` calls the same. Frames and windows are left as the
// browser has them: a frame's own close does nothing, and a window the page opened is never shown and closes
// alone.
class PageClosing {
public:
    PageClosing() = delete;

    // The binding through which the script reports that the top document asked to close the page.
    static constexpr std::string_view binding = "__quorventClose";
    // Runs at the start of every document of the page, after the navigation script, and takes the binding off
    // the page's global first, out of its reach.
    static std::string_view script();
};

} // namespace platform::web
