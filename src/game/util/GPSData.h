#pragma once

#include <string>

namespace util {

// The device's last known position, as the game's web pages ask for it.
class GPSData {
public:
    // Degrees.
    double lon = 0;
    // Degrees.
    double lat = 0;
    // Metres.
    double acc = 0;

    // {"lat":"<lat>","lon":"<lon>","acc":"<acc>"}, each number written as the runtime writes it, no blanks.
    [[nodiscard]] std::string toJsonStr() const;
};

} // namespace util
