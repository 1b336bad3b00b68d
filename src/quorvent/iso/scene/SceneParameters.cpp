/*
 * Finds a scene-plane point's depth by placing it on the ground, at z 0, and projecting it from
 * above.
 */
#include "quorvent/iso/scene/SceneParameters.h"

#include "quorvent/tools/math/Point3D.h"

namespace quorvent::iso::scene {

double SceneParameters::findDepth(double screenX, double screenY) const {
    tools::math::Point3D ground;
    ground.set3DCoordWithZ(*this, Point(screenX, screenY), 0);
    return ground.getTopCoord(*this).y;
}

} // namespace quorvent::iso::scene
