#pragma once

#include "quorvent/iso/depth/components/Fwd.h"
#include "quorvent/standard/components/Fwd.h"
#include "quorvent/tools/math/Fwd.h"

#include <memory>

namespace quorvent::iso::misc::components {

// Keeps its entity at a fixed offset from a target: the target's angle, its position plus the offset
// scaled by the target's display, and its depth plus a constant. The target's components are watched,
// never kept alive: once the target is gone, or its position was taken for another entity (pooled
// components are re-initialised), the follower stops for good and forgets the target.
class Follow {
public:
    using Display = standard::components::Display;
    using IsoDepth = depth::components::IsoDepth;
    using Position2d = standard::components::Position2d;

    // Its scales multiply the offsets; none counts as scale 1.
    std::weak_ptr<Display> targetDisplay;
    // Followed with offsetDepth added; none leaves the follower's depth alone.
    std::weak_ptr<IsoDepth> targetDepth;
    // None makes the follower inert.
    std::weak_ptr<Position2d> target;
    double offsetY = 0;
    double offsetX = 0;
    double offsetDepth = 0;

    Follow(const std::shared_ptr<Position2d>& target, const std::shared_ptr<IsoDepth>& targetDepth,
           const std::shared_ptr<Display>& targetDisplay, double offsetX, double offsetY, double offsetDepth);
    virtual ~Follow() = default;

    // Moves pos (and depth, when both it and the target depth are there) to the target; the last two
    // values are not used.
    virtual void followTarget(Position2d* pos, IsoDepth* depth, double a, double b);
    // Forgets the target: nothing is followed any more.
    void stop();

private:
    // The target's point when it was given: a position re-initialised for another entity has a new one.
    std::weak_ptr<tools::math::Point> m_targetCoords;
};

} // namespace quorvent::iso::misc::components
