/*
 * Computes plain numeric results from the arguments alone, except randomInterval, which draws from
 * the platform's random source. Input outside a function's domain raises no error but shows up as
 * NaN or infinity in the result.
 */
#include "quorvent/tools/math/MathFunction.h"

#include "platform/ecma/MathRandom.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace quorvent::tools::math {

bool MathFunction::insideWithInclude_Float(double value, double min, double max) {
    return min <= value && value <= max;
}

std::int32_t MathFunction::clamp_Int(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

double MathFunction::clamp_Float(double value, double min, double max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

double MathFunction::toRadians(double degrees) {
    return std::numbers::pi * degrees / 180;
}

double MathFunction::toDegrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// Two equal infinities also compare false, because their difference is NaN.
bool MathFunction::equals(double a, double b, double epsilon) {
    return std::abs(a - b) < epsilon;
}

double MathFunction::randomInterval(double min, double max) {
    return min + platform::ecma::mathRandom() * (max - min);
}

// For 1, -3, 2 the discriminant is 1 and the roots are 1 and 2. A negative a reverses the order,
// larger root first. A NaN discriminant fails both tests and makes both roots NaN.
std::pair<double, double> MathFunction::resolveQuadraticFunction(double a, double b, double c) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    std::pair<double, double> roots{none, none};
    const double d = b * b - 4 * a * c;
    if (d < 0) {
        return roots;
    }
    if (d == 0) {
        roots.first = -b / (2 * a);
        return roots;
    }
    const double root = std::sqrt(d);
    roots.first = (-b - root) / (2 * a);
    roots.second = (root - b) / (2 * a);
    return roots;
}

double MathFunction::logY(double value, double base) {
    return std::log(value) / std::log(base);
}

double MathFunction::log10(double value) {
    return std::log(value) / ln10;
}

} // namespace quorvent::tools::math
