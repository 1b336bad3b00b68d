/*
 * Reads numbers in two steps: the text is first cut into views of its digits, then std::from_chars
 * turns them into a double. The three public readers share the sign, literal and digit helpers and
 * differ in what they tolerate around the number: parseInt and parseFloat stop at the first
 * character that does not fit, while stringToNumber demands that the whole text is used. The views
 * point into the caller's text, so nothing here may outlive it.
 */
#include "platform/ecma/NumberParse.h"

#include "platform/ecma/WhiteSpace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform::ecma {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <typename Predicate>
std::string_view leading(std::string_view text, Predicate accepts) {
    std::size_t end = 0;
    while (end < text.size() && accepts(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

// Removes an optional sign from the front of `text` and tells whether it was a minus.
bool takeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// A decimal literal split into its parts, without sign.
struct DecimalLiteral {
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool exponentNegative = false;
    std::string_view exponentDigits;
    // How much of the text the literal takes.
    std::size_t length = 0;
};

// Takes the longest decimal number at the front. "5." and ".5" are accepted, but a lone "." is
// not, since one digit is needed on either side.
std::optional<DecimalLiteral> readDecimalLiteral(std::string_view text) {
    const std::size_t size = text.size();
    DecimalLiteral literal;
    literal.integerDigits = leading(text, isDecimalDigit);
    text.remove_prefix(literal.integerDigits.size());
    if (!text.empty() && text.front() == '.') {
        literal.fractionDigits = leading(text.substr(1), isDecimalDigit);
        text.remove_prefix(1 + literal.fractionDigits.size());
    }
    if (literal.integerDigits.empty() && literal.fractionDigits.empty()) {
        return std::nullopt;
    }
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        std::string_view exponentText = text.substr(1);
        const bool negative = takeSign(exponentText);
        const std::string_view digits = leading(exponentText, isDecimalDigit);
        // An exponent counts only when it has digits. Otherwise text stays before the "e", so
        // "1e+x" is read as "1" with a length of 1.
        if (!digits.empty()) {
            literal.exponentNegative = negative;
            literal.exponentDigits = digits;
            text = exponentText.substr(digits.size());
        }
    }
    literal.length = size - text.size();
    return literal;
}

// Decimal order of magnitude of the literal's leading non-zero digit, enough to tell an overflow from an
// underflow when the exact reading is out of range.
long long orderOfMagnitude(const DecimalLiteral& literal) {
    constexpr long long saturation = 1'000'000'000;
    long long exponent = 0;
    for (const char c : literal.exponentDigits) {
        // Capping at each step keeps a very long exponent from overflowing the integer; once at
        // the cap, the value stays there.
        exponent = std::min(saturation, exponent * 10 + (c - '0'));
    }
    if (literal.exponentNegative) {
        exponent = -exponent;
    }
    const auto firstNonZero = literal.integerDigits.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos) {
        // "123e400" gives 400 + 3 = 403, an overflow.
        return exponent + static_cast<long long>(literal.integerDigits.size() - firstNonZero);
    }
    // "0.001e-400" gives -400 - 2 = -402, an underflow. This expects a non-zero digit somewhere in
    // the literal, or the search finds nothing.
    const auto fractionNonZero = literal.fractionDigits.find_first_not_of('0');
    return exponent - static_cast<long long>(fractionNonZero);
}

double valueOf(const DecimalLiteral& literal) {
    // The text is rebuilt with a digit before the point, so ".5" is read as "0.5" and "5" as "5.".
    std::string normalized(literal.integerDigits.empty() ? "0" : literal.integerDigits);
    normalized += '.';
    normalized += literal.fractionDigits;
    if (!literal.exponentDigits.empty()) {
        normalized += literal.exponentNegative ? "e-" : "e";
        normalized += literal.exponentDigits;
    }
    double value = 0;
    const auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    // from_chars reports overflow and underflow with the same error and leaves value untouched, so
    // the order of magnitude has to tell them apart.
    if (result.ec == std::errc::result_out_of_range) {
        return orderOfMagnitude(literal) > 0 ? infinity : 0.0;
    }
    return value;
}

double digitsValue(std::string_view digits, std::chars_format format) {
    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, format);
    // Bare digits have neither fraction nor exponent, so out of range can only mean too large.
    return result.ec == std::errc::result_out_of_range ? infinity : value;
}

} // namespace

double parseInt(std::string_view text) {
    text = skipWhiteSpace(text);
    const bool negative = takeSign(text);
    // Tested after the sign is taken, so "-0x10" gives -16 here, unlike in stringToNumber.
    const bool hexadecimal = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexadecimal) {
        text.remove_prefix(2);
    }
    const std::string_view digits = hexadecimal ? leading(text, isHexDigit) : leading(text, isDecimalDigit);
    // Also reached by "0x" with no hexadecimal digit after it.
    if (digits.empty()) {
        return notANumber;
    }
    const double value = digitsValue(digits, hexadecimal ? std::chars_format::hex : std::chars_format::fixed);
    return negative ? -value : value;
}

double parseFloat(std::string_view text) {
    text = skipWhiteSpace(text);
    const bool negative = takeSign(text);
    double value = notANumber;
    if (text.starts_with("Infinity")) {
        value = infinity;
    } else if (const auto literal = readDecimalLiteral(text)) {
        value = valueOf(*literal);
    }
    // Negating NaN leaves it NaN, and "-0" gives negative zero.
    return negative ? -value : value;
}

double stringToNumber(std::string_view text) {
    text = trimWhiteSpace(text);
    if (text.empty()) {
        return 0;
    }
    // Tested before any sign is taken: "-0x10" falls through to the decimal reading, which uses
    // only the "0" and so gives NaN. A bare "0x" ends the same way.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view digits = text.substr(2);
        return leading(digits, isHexDigit).size() == digits.size() ? digitsValue(digits, std::chars_format::hex)
                                                                   : notANumber;
    }
    std::string_view magnitude = text;
    const bool negative = takeSign(magnitude);
    double value = notANumber;
    if (magnitude == "Infinity") {
        // The length check refuses trailing text: "12px" has a literal of length 2 in a text of 4.
        value = infinity;
    } else if (const auto literal = readDecimalLiteral(magnitude); literal && literal->length == magnitude.size()) {
        value = valueOf(*literal);
    }
    return negative ? -value : value;
}

} // namespace platform::ecma
