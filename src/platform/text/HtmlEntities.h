#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Character references of the text-field markup: &lt; &gt; &amp; &quot; &apos; &nbsp; and &#n; / &#xn;.
class HtmlEntities {
public:
    // When text[at] starts a known reference, appends its character to out and returns the index after
    // it; otherwise returns at unchanged.
    static std::size_t decodeAt(std::string_view text, std::size_t at, std::string& out);
    // Every known reference decoded; anything else kept as it is.
    static std::string decode(std::string_view text);
    // & < > " as references and line ends as <br>, for text put back into markup.
    static std::string escape(std::string_view text);
};

} // namespace platform::text
