#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::display {

// The picture's text as the weighing reads it: names without their prefix, and CSS, in a style attribute or a
// style sheet, lowered, its comments made blanks, each declaration of a property found wherever it stands.
class SvgCostCss {
public:
    SvgCostCss() = delete;

    // An element's or attribute's name without its namespace prefix.
    static std::string_view localName(const char* name);
    static std::string lowered(std::string_view text);
    static bool inIdentifier(char c);
    static std::string_view trimmed(std::string_view text);
    // The text lowered, with its comments made blanks, since a comment may stand between a property and its
    // colon. Read as CSS reads it: a quoted string (ended by its quote or a line's end, which a carriage return
    // or a form feed also is) and a url() without quotes hold no comment. A backslash, which could escape a
    // quote, is refused before.
    static std::string readable(std::string_view text);
    // Calls `value` with the value of every declaration of the property in readable text: the property's name
    // standing alone and followed by a colon, its value up to the next ';', ':' or brace (a value cut there is
    // one CSS would refuse whole).
    static void declarations(std::string_view css, std::string_view property,
                             const std::function<void(std::string_view)>& value);
};

} // namespace platform::display
