/*
 * Checks latitude, longitude and accuracy in that order and returns the reason for the first that
 * fails.
 */
#include "platform/sensors/LocationFix.h"

#include "platform/ecma/FormatText.h"

#include <cmath>

namespace platform::sensors {

namespace {

std::optional<std::string> outside(const char* what, double value, double least, double most) {
    // Both ends are allowed: a latitude of 90 passes, while 90.5 or a NaN gives a text.
    if (std::isfinite(value) && value >= least && value <= most) {
        return std::nullopt;
    }
    return ecma::formatText("the {} {} is not a number from {} to {}", what, value, least, most);
}

} // namespace

std::optional<std::string> LocationFix::refusal() const {
    if (auto wrong = outside("latitude", latitude, -90, 90)) {
        return wrong;
    }
    if (auto wrong = outside("longitude", longitude, -180, 180)) {
        return wrong;
    }
    return outside("accuracy", horizontalAccuracy, 0, maxAccuracy);
}

} // namespace platform::sensors
