#pragma once

#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"

#include <string>
#include <string_view>

namespace platform::text {

// The markup subset of text fields: b, i, u, br, p (align), font (color "#RRGGBB", size in pixels or
// "+n"/"-n", face). Other tags are dropped and their content kept; nothing is fetched. Entities
// &lt; &gt; &amp; &quot; &apos; &nbsp; and numeric ones are decoded; a '<' or '&' that starts nothing
// is kept as text.
class HtmlText {
public:
    static StyledText parse(std::string_view html, const TextFormat& base);
    // Markup that parse reads back into the same text and character formats; alignment is written
    // once, from the first run.
    static std::string write(const StyledText& text);
};

} // namespace platform::text
