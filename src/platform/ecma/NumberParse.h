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

} // namespace platform::ecma
