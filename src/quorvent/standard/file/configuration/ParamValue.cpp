/*
 * Turns configuration texts into typed values without throwing on malformed input: a failed
 * reading comes back as an empty optional, NaN or false, depending on the target type.
 */
#include "quorvent/standard/file/configuration/ParamValue.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"

#include <cmath>
#include <limits>

namespace quorvent::standard::file::configuration {

std::optional<std::int32_t> ParamValue::toInt(Text value) {
    if (!value) {
        return std::nullopt;
    }
    const double read = platform::ecma::parseInt(*value);
    if (std::isnan(read)) {
        return std::nullopt;
    }
    // Wrapping is modulo 2^32, so "4294967297" gives 1.
    return platform::ecma::toInt32(read);
}

double ParamValue::toFloat(Text value) {
    return value ? platform::ecma::parseFloat(*value) : std::numeric_limits<double>::quiet_NaN();
}

// The length check rejects "true " with its trailing space before letters are compared; "TrUe"
// passes. Only ASCII capitals are folded, so the locale plays no part.
bool ParamValue::toBool(Text value) {
    if (!value || value->size() != 4) {
        return false;
    }
    constexpr std::string_view word = "true";
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = (*value)[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != word[i]) {
            return false;
        }
    }
    return true;
}

std::optional<tools::math::Point> ParamValue::toPoint(Text value) {
    if (!value) {
        return std::nullopt;
    }
    // "3;4;5" gives (3, 4). A half without a number becomes NaN, and the point is still returned:
    // ";4" gives (NaN, 4).
    const std::size_t cut = value->find(';');
    if (cut == std::string_view::npos) {
        return std::nullopt;
    }
    // Only the text up to a further ';' counts for y: the float reading stops there.
    return tools::math::Point(platform::ecma::parseFloat(value->substr(0, cut)),
                              platform::ecma::parseFloat(value->substr(cut + 1)));
}

// "a;;b" gives "a", "" and "b". An empty text gives one empty piece, unlike an absent one.
std::vector<std::string> ParamValue::toArray_String(Text value) {
    std::vector<std::string> pieces;
    if (!value) {
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t end = value->find(';'); end != std::string_view::npos; end = value->find(';', start)) {
        pieces.emplace_back(value->substr(start, end - start));
        start = end + 1;
    }
    pieces.emplace_back(value->substr(start));
    return pieces;
}

std::string ParamValue::_new(std::string_view value) {
    return std::string(value);
}

} // namespace quorvent::standard::file::configuration
