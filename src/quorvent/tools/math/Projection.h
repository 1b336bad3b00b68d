#pragma once

#include "quorvent/tools/math/Point.h"

#include <memory>

namespace quorvent::tools::math {

// The numbers of an isometric projection: where world points appear on the scene plane (the ortho view,
// where entities are drawn) and in the top view (whose y is the depth). The conversions are Point3D's.
// The origins are shared: whoever set a point can move it later and the projection follows.
class Projection {
public:
    Projection();

    // A null origin is refused and the current one kept.
    void setTopViewOrigin(std::shared_ptr<Point> origin);
    void setScale(double scale);
    void setOrthoViewOrigin(std::shared_ptr<Point> origin);
    // Keeps the angle in degrees and sets the Y and Z coefficients to its sine and cosine.
    void setOrthoAngle(double degrees);
    const std::shared_ptr<Point>& getTopViewOrigin() const;
    double getScale() const;
    double getOrthoZCoeff() const;
    double getOrthoYCoeff() const;
    const std::shared_ptr<Point>& getOrthoViewOrigin() const;
    double getOrthoAngle() const;

private:
    std::shared_ptr<Point> m_topViewOrigin;
    double m_scale = 1;
    double m_orthoZCoeff = 1;
    double m_orthoYCoeff = 0;
    std::shared_ptr<Point> m_orthoViewOrigin;
    double m_orthoAngle = 0;
};

} // namespace quorvent::tools::math
