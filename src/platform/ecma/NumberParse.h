#pragma once

#include <string_view>

namespace platform::ecma {

// The runtime's integer reading without a radix: leading white space skipped, an optional sign, "0x" or
// "0X" for hexadecimal (a leading zero alone does not mean octal), then digits up to the first other
// character. NaN when no digit can be read.
double parseInt(std::string_view text);

// The runtime's floating-point reading: leading white space skipped, then the longest leading decimal
// number (optional sign, digits, fraction, exponent) or a signed "Infinity". NaN when there is none.
double parseFloat(std::string_view text);

// The runtime's reading of a whole text as a Number: white space around it is ignored; the empty text gives
// 0; otherwise the text must be one decimal number (optional sign, digits, fraction, exponent), a signed
// "Infinity" or "0x"/"0X" with hexadecimal digits (no sign), and anything else gives NaN.
double stringToNumber(std::string_view text);

} // namespace platform::ecma
