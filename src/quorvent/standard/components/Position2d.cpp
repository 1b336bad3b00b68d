/*
 * Holds an entity's place and facing, and turns points or directions into angles. lookAt gets a
 * raw angle from getLookAtAngle and passes it to set_angle, which wraps it, stores it and derives
 * lookAtVector from it.
 */
#include "quorvent/standard/components/Position2d.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <numbers>

namespace quorvent::standard::components {

using platform::ecma::formatText;

namespace {

constexpr double tolerance = 0.001;

// In [0, 360). A remainder taken at once, never step by step: a huge angle would never get below 360,
// and a tiny negative one would round up to 360 itself.
double wrapped(double angle) {
    // The remainder keeps the sign of the angle: 725 gives 5, while -90 stays -90 and becomes 270
    // below.
    double v = std::fmod(angle, 360.0);
    if (v < 0) {
        v += 360.0;
    }
    // The zero test also turns the -0.0 left by an angle such as -360 into plain 0.
    return v >= 360.0 || v == 0.0 ? 0.0 : v;
}

} // namespace

Position2d::Position2d(double x, double y, double angle) {
    init(x, y, angle);
}

Position2d& Position2d::init(double x, double y, double angle) {
    coords = std::make_shared<tools::math::Point>(x, y);
    lookAtVector = tools::math::Point(0, 1);
    set_angle(angle);
    return *this;
}

double Position2d::set_angle(double angle) {
    if (!std::isfinite(angle)) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    formatText("Position2d angle \"{}\" refused: not a finite number.", angle),
                                    "position");
        return m_angle;
    }
    if (std::abs(m_angle - angle) < tolerance) {
        return m_angle;
    }
    m_angle = wrapped(angle);
    // Starts again from (0, 1), the direction of angle 0, so rounding errors do not pile up over
    // many turns.
    lookAtVector.set(0, 1).rotate(m_angle);
    return m_angle;
}

void Position2d::setCoords(double x, double y) {
    if (std::abs(coords->x - x) < tolerance && std::abs(coords->y - y) < tolerance) {
        return;
    }
    coords->y = y;
    coords->x = x;
}

bool Position2d::near(const Position2d& other, double distance) const {
    const double dx = coords->x - other.coords->x;
    const double dy = coords->y - other.coords->y;
    return dx * dx + dy * dy < distance * distance;
}

void Position2d::lookAt(double x, double y, bool relative) {
    const double angle = getLookAtAngle(x, y, relative);
    // set_angle would refuse NaN as well, but with a warning.
    if (!std::isnan(angle)) {
        set_angle(angle);
    }
}

double Position2d::getLookAtAngle(double x, double y, bool relative) const {
    const double dx = relative ? x - coords->x : x;
    const double dy = relative ? y - coords->y : y;
    const double radians = std::atan2(dy, dx);
    if (std::isnan(radians)) {
        return radians;
    }
    // atan2 measures from +x, while angle 0 here faces +y. Direction (1, 0) gives 0 + 270 = 270,
    // and (0, 1) gives 90 + 270 = 360, which set_angle wraps to 0.
    return radians * 180.0 / std::numbers::pi + 270.0;
}

} // namespace quorvent::standard::components
