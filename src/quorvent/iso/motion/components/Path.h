#pragma once

#include "quorvent/signals/Signal.h"
#include "quorvent/tools/math/Point.h"
#include "quorvent/tools/math/Point3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::graph::core {
class Graph;
}

namespace quorvent::iso::motion::components {

// The walk of an entity: a target in projected (scene-plane) coordinates, the route to it in world
// coordinates, the progress along that route, the speed and the animations to play. A caller sets the
// target; the path-finding system asks the graph for the route on its next frame. Pooled: take with
// Pool::get<Path>() then init.
class Path {
public:
    using Graph = standard::graph::core::Graph;
    using Point3D = tools::math::Point3D;

    // A new target waits for its route.
    bool targetChanged = false;
    // Played on arrival.
    std::string stopAnimation = "Stand";
    // Keeps the route but does not advance; set by callers only.
    bool paused = false;
    // Scene units per second.
    double moveSpeed = 0;
    // Played while walking.
    std::string moveAnimation = "Walk";
    // While set, setNewTarget refuses new targets; clear lifts it.
    bool locked = false;
    // The graph routes are asked from; owned by the scene's graph manager.
    std::weak_ptr<Graph> graph;
    // Once when a walk ends.
    signals::Signal0 finished;
    // When setNewTarget accepts a different target.
    signals::Signal0 changed;

    explicit Path(double speed = 0, std::weak_ptr<Graph> graph = {});
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // The target becomes (x, y) and the lock `lock`. Refused (false, nothing changes) while locked, and
    // for a coordinate that is not a finite number. A target within 0.001 of the current one in both
    // coordinates only takes the new lock: no new route, no changed.
    bool setNewTarget(double x, double y, bool lock);
    // For the pool: lets go of the graph and the route; listeners and target stay.
    void release();
    Path& init(double speed, std::weak_ptr<Graph> graph);
    [[nodiscard]] double getTargetY() const { return m_target.y; }
    [[nodiscard]] double getTargetX() const { return m_target.x; }
    // Back to idle: no target, no route, unlocked. Speed, animations, paused, graph and listeners stay.
    void clear();

private:
    // (0, 0) when there is none.
    tools::math::Point m_target;
    // Progress on the current segment, 0 at its first point, 1 at its last.
    double m_pathRatio = 0;
    // Index in the route of the current segment's first point.
    std::int32_t m_pathIndex = 0;
    bool m_hasTarget = false;
    // Empty when there is none.
    std::vector<Point3D> m_graphPath;
};

} // namespace quorvent::iso::motion::components
