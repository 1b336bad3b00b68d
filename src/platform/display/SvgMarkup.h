#pragma once

#include <string_view>

namespace platform::display {

// What librsvg's XML reader (libxml2) reads otherwise than the weighing's (pugixml, SvgCost), found in the
// picture's bytes: a document type (its entities expand into attributes and markup, its attribute lists add
// attributes), an entity reference pugixml keeps as text, a processing instruction (librsvg takes a style
// sheet from <?xml-stylesheet?>) and an encoding other than UTF-8 (in UTF-7, "+ADw-" is a "<"). Vector art
// holds none of them. Comments and character data are read as both readers skip them.
class SvgMarkup {
public:
    SvgMarkup() = delete;

    // Why librsvg could read the text otherwise than the weighing; null when it cannot. Text that neither
    // reader takes (an unclosed comment, say) is left to the XML reader's own refusal.
    static const char* refusal(std::string_view text);
};

} // namespace platform::display
