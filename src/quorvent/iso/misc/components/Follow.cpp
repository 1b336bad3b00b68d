/*
 * Moves a follower onto its target at each call, through weak pointers locked anew each time. The
 * point captured at construction identifies the target; once it no longer matches, stop empties
 * every pointer, and later calls end at that same check.
 */
#include "quorvent/iso/misc/components/Follow.h"

#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"

#include <cmath>

namespace quorvent::iso::misc::components {

Follow::Follow(const std::shared_ptr<Position2d>& target, const std::shared_ptr<IsoDepth>& targetDepth,
               const std::shared_ptr<Display>& targetDisplay, double offsetX, double offsetY, double offsetDepth)
    : targetDisplay(targetDisplay),
      targetDepth(targetDepth),
      target(target),
      offsetY(offsetY),
      offsetX(offsetX),
      offsetDepth(offsetDepth),
      m_targetCoords(target == nullptr ? nullptr : target->coords) {}

void Follow::followTarget(Position2d* pos, IsoDepth* depth, double, double) {
    const auto followed = target.lock();
    // Compares pointers, not coordinates, so another point with equal values still ends the
    // following.
    if (followed == nullptr || followed->coords != m_targetCoords.lock()) {
        stop();
        return;
    }
    if (pos == nullptr) {
        return;
    }
    const auto display = targetDisplay.lock();
    const double scaleX = display == nullptr ? 1 : display->get_scaleX();
    const double scaleY = display == nullptr ? 1 : display->get_scaleY();
    // Target (100, 50), offsets (10, -5) and scales (-1, 1) give (90, 45): a mirrored target has
    // its follower on the other side.
    pos->setCoords(followed->coords->x + scaleX * offsetX, followed->coords->y + scaleY * offsetY);
    // A target that never got an angle leaves the follower's as it is.
    if (!std::isnan(followed->get_angle())) {
        pos->set_angle(followed->get_angle());
    }
    // Losing only the target's depth component doesn't stop the following; position and angle are
    // already set.
    if (const auto followedDepth = targetDepth.lock(); depth != nullptr && followedDepth != nullptr) {
        depth->depth = followedDepth->depth + offsetDepth;
    }
}

void Follow::stop() {
    targetDisplay.reset();
    targetDepth.reset();
    target.reset();
    m_targetCoords.reset();
}

} // namespace quorvent::iso::misc::components
