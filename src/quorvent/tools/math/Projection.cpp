/*
 * Holds the origins, scale and side-view angle that Point3D's conversions read. The setters store
 * what they are given, and only the angle has derived values, the two coefficients.
 */
#include "quorvent/tools/math/Projection.h"

#include "quorvent/tools/math/MathFunction.h"

#include <cmath>
#include <utility>

namespace quorvent::tools::math {

// Two separate points are made, so moving one origin leaves the other alone, and neither pointer
// is ever null.
Projection::Projection() : m_topViewOrigin(std::make_shared<Point>()), m_orthoViewOrigin(std::make_shared<Point>()) {}

void Projection::setTopViewOrigin(std::shared_ptr<Point> origin) {
    if (origin) {
        m_topViewOrigin = std::move(origin);
    }
}

void Projection::setScale(double scale) {
    m_scale = scale;
}

void Projection::setOrthoViewOrigin(std::shared_ptr<Point> origin) {
    if (origin) {
        m_orthoViewOrigin = std::move(origin);
    }
}

// The coefficients change only here, which keeps them in step with the angle: 30 degrees gives Y
// 0.5 and Z about 0.866.
void Projection::setOrthoAngle(double degrees) {
    m_orthoAngle = degrees;
    const double radians = MathFunction::toRadians(degrees);
    m_orthoYCoeff = std::sin(radians);
    m_orthoZCoeff = std::cos(radians);
}

const std::shared_ptr<Point>& Projection::getTopViewOrigin() const {
    return m_topViewOrigin;
}

double Projection::getScale() const {
    return m_scale;
}

double Projection::getOrthoZCoeff() const {
    return m_orthoZCoeff;
}

double Projection::getOrthoYCoeff() const {
    return m_orthoYCoeff;
}

const std::shared_ptr<Point>& Projection::getOrthoViewOrigin() const {
    return m_orthoViewOrigin;
}

double Projection::getOrthoAngle() const {
    return m_orthoAngle;
}

} // namespace quorvent::tools::math
