#pragma once

#include "quorvent/signals/Signal.h"
#include "quorvent/standard/graph/core/Fwd.h"
#include "quorvent/tools/math/Point.h"
#include "quorvent/tools/math/Point3D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::iso::motion::components {

// The walk of an entity: a target in projected (scene-plane) coordinates, the route to it in world
// coordinates, the progress along that route, the speed and the animations to play. A caller sets the
// target; the path-finding system asks the graph for the route on its next frame and moves the walker.
// A walk is finished when there is no route or the progress stands on its last point. Pooled: take with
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

    // The route itself becomes the walk, from its first point.
    void setPath(std::vector<Point3D> route);
    // The target becomes (x, y) and the lock `lock`. Refused (false, nothing changes) while locked, and
    // for a coordinate that is not a finite number. A target within 0.001 of the current one in both
    // coordinates only takes the new lock: no new route, no changed.
    bool setNewTarget(double x, double y, bool lock);
    // For the pool: lets go of the graph and the route; listeners and target stay.
    void release();
    // Advances by moveSpeed × seconds.
    void moveOnTime(double seconds);
    // Advances along the route by a distance in scene units, across as many segments as it reaches. A
    // remainder under 0.1 at a segment's end is dropped, so the walker stops exactly there. Distances that
    // are not positive move nothing; a segment whose length is not a finite number is crossed at once.
    void move(double distance);
    [[nodiscard]] bool isFinished() const;
    // Whether a target was set since the last clear: a finished walk with a target has yet to arrive.
    [[nodiscard]] bool hasTarget() const { return m_hasTarget; }
    Path& init(double speed, std::weak_ptr<Graph> graph);
    [[nodiscard]] double getTargetY() const { return m_target.y; }
    [[nodiscard]] double getTargetX() const { return m_target.x; }
    // The direction of the current segment on the ground (z left out), in (-π, π]; straight along y it is
    // π/2 forward and 3π/2 backward (also for a segment of no length). NaN with no segment left.
    [[nodiscard]] double getRadianAngle() const;
    // The point reached on the route; the last point once the walk is finished; none without a route.
    [[nodiscard]] std::optional<Point3D> getPosition() const;
    [[nodiscard]] const std::vector<Point3D>& getPath() const { return m_graphPath; }
    // The facing angle of the current segment in [0, 360): toward greater x 270, greater y 180, smaller
    // x 90, smaller y 0. NaN with no segment left.
    [[nodiscard]] double getDegreeAngle() const;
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
