#pragma once

#include "quorvent/tools/math/Point.h"

#include <limits>
#include <memory>

namespace quorvent::standard::components {

// Where an entity stands on the scene plane (x right, y down) and the way it faces, in degrees within
// [0, 360): 0 faces +y, 90 faces -x, 180 faces -y, 270 faces +x. Changes under 0.001 are ignored.
class Position2d {
public:
    // Shared: whoever takes the point sees the entity move. init gives a new one.
    std::shared_ptr<tools::math::Point> coords;
    // Unit vector of the facing direction: (-sin a, cos a).
    tools::math::Point lookAtVector;

    Position2d(double x, double y, double angle);
    // For the pool: at (0, 0) facing 0 until init.
    Position2d() : Position2d(0, 0, 0) {}

    // Brings the angle into [0, 360) and turns lookAtVector with it. A value that is not finite is
    // refused with a warning.
    double set_angle(double angle);
    // Moves coords in place.
    void setCoords(double x, double y);
    // Whether the other entity is closer than distance, strictly.
    [[nodiscard]] bool near(const Position2d& other, double distance) const;
    // Faces the point (relative) or the direction (x, y); a NaN angle changes nothing.
    void lookAt(double x, double y, bool relative);
    Position2d& init(double x, double y, double angle);
    [[nodiscard]] double get_angle() const { return m_angle; }
    // The angle toward the scene point (x, y) when relative, else along the direction (x, y); in
    // [90, 450], not brought into [0, 360); NaN when it has none.
    [[nodiscard]] double getLookAtAngle(double x, double y, bool relative) const;

private:
    double m_angle = std::numeric_limits<double>::quiet_NaN();
};

} // namespace quorvent::standard::components
