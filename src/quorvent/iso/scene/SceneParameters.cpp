#include "quorvent/iso/scene/SceneParameters.h"

#include "quorvent/tools/math/MathFunction.h"
#include "quorvent/tools/math/Point3D.h"

#include <cmath>
#include <utility>

namespace quorvent::iso::scene {

SceneParameters::SceneParameters()
    : m_topViewOrigin(std::make_shared<Point>()), m_orthoViewOrigin(std::make_shared<Point>()) {}

void SceneParameters::setTopViewOrigin(std::shared_ptr<Point> origin) {
    if (origin) {
        m_topViewOrigin = std::move(origin);
    }
}

void SceneParameters::setScale(double scale) {
    m_scale = scale;
}

void SceneParameters::setOrthoViewOrigin(std::shared_ptr<Point> origin) {
    if (origin) {
        m_orthoViewOrigin = std::move(origin);
    }
}

void SceneParameters::setOrthoAngle(double degrees) {
    m_orthoAngle = degrees;
    const double radians = tools::math::MathFunction::toRadians(degrees);
    m_orthoYCoeff = std::sin(radians);
    m_orthoZCoeff = std::cos(radians);
}

const std::shared_ptr<SceneParameters::Point>& SceneParameters::getTopViewOrigin() const {
    return m_topViewOrigin;
}

double SceneParameters::getScale() const {
    return m_scale;
}

double SceneParameters::getOrthoZCoeff() const {
    return m_orthoZCoeff;
}

double SceneParameters::getOrthoYCoeff() const {
    return m_orthoYCoeff;
}

const std::shared_ptr<SceneParameters::Point>& SceneParameters::getOrthoViewOrigin() const {
    return m_orthoViewOrigin;
}

double SceneParameters::getOrthoAngle() const {
    return m_orthoAngle;
}

double SceneParameters::findDepth(double screenX, double screenY) const {
    tools::math::Point3D ground;
    ground.set3DCoordWithZ(*this, Point(screenX, screenY), 0);
    return ground.getTopCoord(*this).y;
}

} // namespace quorvent::iso::scene
