#include "platform/ecma/MathRound.h"

#include <cmath>

namespace platform::ecma {

double mathRound(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // floor(value + 0.5) would round 0.49999999999999994 up and misround odd values near 2^52.
    const double below = std::floor(value);
    const double rounded = value - below >= 0.5 ? below + 1 : below;
    return rounded == 0 ? std::copysign(0.0, value) : rounded;
}

} // namespace platform::ecma
