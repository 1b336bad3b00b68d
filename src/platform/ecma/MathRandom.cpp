#include "platform/ecma/MathRandom.h"

#include <random>

namespace platform::ecma {

double mathRandom() {
    static std::mt19937_64 generator{std::random_device{}()};
    // 53 random bits scaled by 2^-53: never 1, unlike generate_canonical with some libraries.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

} // namespace platform::ecma
