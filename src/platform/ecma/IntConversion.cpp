#include "platform/ecma/IntConversion.h"

#include <cmath>

namespace platform::ecma {

std::uint32_t toUint32(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double twoTo32 = 4294967296.0;
    double wrapped = std::fmod(std::trunc(value), twoTo32);
    if (wrapped < 0) {
        wrapped += twoTo32;
    }
    return static_cast<std::uint32_t>(wrapped);
}

std::int32_t toInt32(double value) {
    // Conversion of an out-of-range unsigned value to a signed type wraps since C++20.
    return static_cast<std::int32_t>(toUint32(value));
}

} // namespace platform::ecma
