#include "platform/utils/TextPosition.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform::utils {

TextPosition TextPosition::of(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
    TextPosition position;
    for (std::size_t at = 0; at < end; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            // A UTF-8 sequence's continuation bytes belong to the character it started.
            ++position.column;
        }
    }
    return position;
}

std::string TextPosition::xmlProblem(std::string_view text, const pugi::xml_parse_result& parsed) {
    return fmt::format("{} at {}", parsed.description(), of(text, parsed.offset).describe());
}

std::string TextPosition::describe() const {
    return fmt::format("line {}, column {}", line, column);
}

} // namespace platform::utils
