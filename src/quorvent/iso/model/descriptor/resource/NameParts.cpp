/*
 * Splits a resource name at one separator and converts its numeric parts to a frame index or an
 * angle.
 */
#include "quorvent/iso/model/descriptor/resource/NameParts.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"

#include <cmath>

namespace quorvent::iso::model::descriptor::resource {

NameParts::NameParts(std::string_view text, char separator) {
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        m_parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Added even when empty, so last() has a part to return for any text: "a_" gives "a" and "",
    // and "" gives one empty part.
    m_parts.emplace_back(text.substr(start));
}

std::string NameParts::at(std::int64_t index) const {
    return index < 0 || index >= count() ? std::string() : m_parts[static_cast<std::size_t>(index)];
}

double NameParts::angleOf(std::string_view text) {
    // The text "450" gives 45, and NaN passes through the division unchanged.
    return platform::ecma::parseFloat(text) / 10;
}

std::int32_t NameParts::frameOf(std::string_view text) {
    const double number = platform::ecma::parseInt(text);
    // Subtracting in double keeps the wrap of a huge number defined.
    return std::isnan(number) ? -1 : platform::ecma::toInt32(number - 1);
}

} // namespace quorvent::iso::model::descriptor::resource
