#pragma once

#include <optional>
#include <string>

namespace platform::sensors {

// One position of the device.
struct LocationFix {
    static constexpr double maxAccuracy = 20'000'000; // metres: half the way round the earth

    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;

    // Why the fix cannot be a position on earth (a value not finite or out of range); none when it can.
    [[nodiscard]] std::optional<std::string> refusal() const;
};

} // namespace platform::sensors
