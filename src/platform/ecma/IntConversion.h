#pragma once

#include <cstdint>

namespace platform::ecma {

// The runtime's int conversion: truncated toward zero, then wrapped modulo 2^32 into the signed range.
// NaN and the infinities give 0.
std::int32_t toInt32(double value);

// The runtime's uint conversion: the same wrap into [0, 2^32).
std::uint32_t toUint32(double value);

} // namespace platform::ecma
