#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utils {

// Where a byte of a text stands as an editor shows it: its line and its column, both counted from 1, the column
// in characters (one UTF-8 sequence is one).
class TextPosition {
public:
    std::size_t line = 1;
    std::size_t column = 1;

    // The position of the byte at `offset`; an offset past the end is the end's.
    static TextPosition of(std::string_view text, std::ptrdiff_t offset);
    // Why the XML reader could not read `text`, and where: "Start-end tags mismatch at line 3, column 7".
    static std::string xmlProblem(std::string_view text, const pugi::xml_parse_result& parsed);

    // "line 3, column 7".
    std::string describe() const;
};

} // namespace platform::utils
