#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/iso/motion/nodes/PathfindingNode.h"
#include "quorvent/iso/scene/Fwd.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/tools/math/Point3D.h"

#include <memory>
#include <vector>

namespace quorvent::iso::motion {

// Walks every entity with a Path along its route, once a frame: asks the path's graph for the route of a
// new target, advances the walker at its speed, places it on the scene plane with its depth and facing,
// and on arrival plays the stop animation, turns it toward the target and raises the path's finished.
// A target that no route reaches, or whose path has no graph, ends the walk where the walker stands.
// Nothing moves until the scene's projection is set.
class PathfindingSystem : public core::system::ListIteratingSystem<nodes::PathfindingNode> {
public:
    using SceneParameters = scene::SceneParameters;
    using Point3D = tools::math::Point3D;

    // Read only by the route drawing; none draws from the scene's origin at zoom 1.
    std::shared_ptr<standard::camera::Camera> camera;

    PathfindingSystem();

    void update(double time) override;
    // One frame of one walker.
    virtual void updatePath(nodes::PathfindingNode& node, double time);
    // A walker on its way gets the point where it stands as its new target; a locked path walks on.
    virtual void stopPath(nodes::PathfindingNode& node);
    virtual void stopAllPaths();
    // Draws every walker's route from now on, in the layer given (when there is one and the projection
    // was set once).
    virtual void showShorthestPast(bool show, standard::layer::components::DisplayLayer* layer);
    // Draws one route through the camera, in place of the route drawn before.
    virtual void showDebugPath(const std::vector<Point3D>& route, const SceneParameters& params,
                               nodes::PathfindingNode& node);
    // The projection of the scene now shown; none stops every walker where it is.
    virtual void setParams(std::shared_ptr<const SceneParameters> params);

    // The container of the route drawings; none before the first setParams.
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& debugPath() const { return m_displayDebugPath; }

private:
    void requestRoute(nodes::PathfindingNode& node, components::Path& path);
    // Puts the walker on its route's point: coordinates, depth and facing.
    void place(nodes::PathfindingNode& node, const components::Path& path);
    void arrive(nodes::PathfindingNode& node, components::Path& path);

    bool m_showShortestPast = false;
    std::shared_ptr<const SceneParameters> m_sceneParam;
    std::shared_ptr<platform::display::Sprite> m_displayDebugPath;
};

} // namespace quorvent::iso::motion
