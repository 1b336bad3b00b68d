/*
 * Builds the text form of a point function from its value, while the integer, number and truth
 * conversions are constants that do not evaluate it.
 */
#include "quorvent/scripts/functionPoint/PointFunction.h"

#include "platform/ecma/NumberToString.h"

namespace quorvent::scripts::functionPoint {

std::string PointFunction::toString() const {
    const auto first = getValue().asPoint();
    if (!first) {
        return "null";
    }
    const double x = first->x;
    // This second evaluation may give another point than the first, or none, so it needs its own
    // null check and x is kept from before.
    const auto second = getValue().asPoint();
    if (!second) {
        return "null";
    }
    return "(" + platform::ecma::numberToString(x) + "," + platform::ecma::numberToString(second->y) + ")";
}

std::int32_t PointFunction::toInt() const {
    return 0;
}

double PointFunction::toFloat() const {
    return 0;
}

bool PointFunction::toBool() const {
    return false;
}

} // namespace quorvent::scripts::functionPoint
