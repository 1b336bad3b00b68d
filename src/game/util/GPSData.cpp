/*
 * Formats a position as compact JSON, latitude first, with each number held as a quoted string.
 */
#include "game/util/GPSData.h"

#include "platform/ecma/NumberToString.h"

namespace util {

std::string GPSData::toJsonStr() const {
    using platform::ecma::numberToString;
    return "{\"lat\":\"" + numberToString(lat) + "\",\"lon\":\"" + numberToString(lon) + "\",\"acc\":\"" +
           numberToString(acc) + "\"}";
}

} // namespace util
