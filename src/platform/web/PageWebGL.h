#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// What a page is refused of WebGL, or loses of it: a canvas's `getContext` for a WebGL context that the browser
// answers with none (a canvas that holds another kind already, a browser that cannot draw WebGL), or a context
// lost afterwards, is reported through a binding, once a document for each kind, and written to the page's log of
// refusals.
class PageWebGL {
public:
    PageWebGL() = delete;

    // The binding through which a document reports it; the script takes it off the document's global first.
    static constexpr std::string_view binding = "__quorventWebGL";

    // Runs at the start of every document of the page and of its frames of the same process (the binding is the
    // page's; other documents hold none and report nothing).
    static std::string_view script();

    // The log line for what the script reported of the page at `page` (its masked address); none when the report
    // is not one the script makes.
    static std::optional<std::string> line(std::string_view report, std::string_view page);
};

} // namespace platform::web
