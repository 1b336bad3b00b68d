#pragma once

#include <cstdint>
#include <utility>

namespace quorvent::tools::math {

// Numeric helpers shared by the engine: clamps, range tests, approximate equality, angles, logarithms,
// random intervals and quadratic roots.
class MathFunction {
public:
    MathFunction() = delete;

    static constexpr double defaultEpsilon = 0.001;
    static constexpr double ln10 = 2.302585092994046;
    static constexpr double ln2 = 0.6931471805599453;

    // min <= value <= max, bounds included; false for NaN.
    static bool insideWithInclude_Float(double value, double min, double max);
    // min when value < min, otherwise max when value > max, otherwise value: with min > max the lower
    // bound wins for values below it.
    static std::int32_t clamp_Int(std::int32_t value, std::int32_t min, std::int32_t max);
    // The same on numbers; NaN comes back unchanged.
    static double clamp_Float(double value, double min, double max);
    static double toRadians(double degrees);
    static double toDegrees(double radians);
    // |a - b| < epsilon, strictly; false when either is NaN.
    static bool equals(double a, double b, double epsilon = defaultEpsilon);
    // Uniform in [min, max) when min < max.
    static double randomInterval(double min, double max);
    // The real roots of a·x² + b·x + c = 0: both NaN when there is none, the second NaN for a double
    // root, otherwise (−b − √d) / 2a then (√d − b) / 2a. An a of 0 is not treated apart.
    static std::pair<double, double> resolveQuadraticFunction(double a, double b, double c);
    static double logY(double value, double base);
    static double log10(double value);
};

} // namespace quorvent::tools::math
