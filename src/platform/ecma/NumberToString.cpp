/*
 * Turns a double into text by first settling the special values and the whole numbers below 2^53,
 * then handing the magnitude of the rest to positiveToString. That takes the shortest digits and
 * the place of the point, and chooses between plain and exponent notation from them. The special
 * values must be handled first, since shortestDigits expects a finite number above zero.
 */
#include "platform/ecma/NumberToString.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace platform::ecma {
namespace {

constexpr double exactIntegers = 9007199254740992.0; // 2^53

struct ShortestDigits {
    std::string digits; // k significant digits, no leading or trailing zero
    int pointPosition;  // n: the value is 0.digits times 10^n
};

ShortestDigits shortestDigits(double positive) {
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back to the same double:
    // 1234.5 becomes "1.2345e+03", hence digits "12345" and pointPosition 4.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, positive, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto exponentMark = text.find('e');
    const std::string_view mantissa = text.substr(0, exponentMark);
    ShortestDigits out;
    for (const char c : mantissa) {
        if (c != '.') {
            out.digits.push_back(c);
        }
    }
    const std::string_view exponentText = text.substr(exponentMark + 1);
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so the plus is skipped.
    const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    std::from_chars(first, exponentText.data() + exponentText.size(), exponent);
    out.pointPosition = exponent + 1;
    return out;
}

std::string withExponent(const std::string& digits, int pointPosition) {
    std::string out(1, digits.front());
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    const int exponent = pointPosition - 1;
    out += exponent < 0 ? "e-" : "e+";
    char buffer[8];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(exponent)).ptr;
    out.append(buffer, end);
    return out;
}

std::string positiveToString(double value) {
    const auto [digits, n] = shortestDigits(value);
    const int k = static_cast<int>(digits.size());
    // Whole number: 1e20 has k = 1 and n = 21, so 20 zeros follow the "1".
    if (k <= n && n <= 21) {
        return digits + std::string(static_cast<std::size_t>(n - k), '0');
    }
    // The point falls inside the digits, as k > n here: "12345" with n = 4 gives "1234.5".
    if (0 < n && n <= 21) {
        return digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    }
    // 0.00015 has digits "15" and n = -3, giving "0." then "000" then "15". 1e-7 has n = -6 and
    // goes on to the exponent form.
    if (-6 < n && n <= 0) {
        return "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    }
    return withExponent(digits, n);
}

} // namespace

std::string numberToString(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0) {
        return "0";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Whole numbers below 2^53 have every digit significant: their shortest text is their integer text,
    // written without the search for the shortest digits (generated names and counters).
    if (std::abs(value) < exactIntegers && std::trunc(value) == value) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value)).ptr;
        return std::string(buffer, end);
    }
    return value < 0 ? "-" + positiveToString(-value) : positiveToString(value);
}

} // namespace platform::ecma
