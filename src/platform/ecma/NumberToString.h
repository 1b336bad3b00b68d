#pragma once

#include <string>

namespace platform::ecma {

// The runtime's default text of a Number: shortest digits that read back to the same double, written
// plainly from 1e-6 up to below 1e21 and with an exponent ("1e+21", "1.5e-7") outside that range.
std::string numberToString(double value);

} // namespace platform::ecma
