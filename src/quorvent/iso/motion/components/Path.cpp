/*
 * Keeps a walk's progress as a pair, the index of the current segment and the ratio covered on it,
 * and derives position and facing from that pair. setNewTarget merely records a wish and raises
 * targetChanged; setPath answers it with a route and restarts the pair at zero. move then advances
 * the pair until isFinished holds, and clear returns to idle.
 */
#include "quorvent/iso/motion/components/Path.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace quorvent::iso::motion::components {

using platform::ecma::formatText;

namespace {

// The comparison is strict: a difference of exactly 0.001 counts as a new target.
bool near(double stored, double value) {
    return std::abs(stored - value) < 0.001;
}

// Down to whole tenths, toward zero.
double wholeTenths(double distance) {
    return std::trunc(distance * 10) / 10;
}

} // namespace

Path::Path(double speed, std::weak_ptr<Graph> graph) {
    init(speed, std::move(graph));
}

// The target itself stays, so hasTarget still tells a walk that has to arrive from an idle path.
void Path::setPath(std::vector<Point3D> route) {
    targetChanged = false;
    m_graphPath = std::move(route);
    m_pathRatio = 0;
    m_pathIndex = 0;
}

bool Path::setNewTarget(double x, double y, bool lock) {
    if (locked) {
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            platform::ecma::formatText("Path target ({}, {}) refused: not a finite number.",
                                       platform::ecma::inQuotes(platform::ecma::numberToString(x)),
                                       platform::ecma::inQuotes(platform::ecma::numberToString(y))),
            "path");
        return false;
    }
    // The flag is needed because a cleared target reads (0, 0): without it, a first target at the
    // origin would pass for the current one and get no route.
    if (m_hasTarget && near(m_target.x, x) && near(m_target.y, y)) {
        locked = lock;
        return true;
    }
    m_target.set(x, y);
    m_hasTarget = true;
    targetChanged = true;
    changed.dispatch();
    // Set after the signal, so listeners of changed still find the path unlocked; the lock asked
    // for here then has the last word.
    locked = lock;
    return true;
}

void Path::release() {
    // The next owner must never hear the previous owner's listeners.
    finished.removeAll();
    changed.removeAll();
    graph.reset();
    // Index and ratio keep their old values, which is harmless because an empty route counts as
    // finished whatever they are; init resets them.
    m_graphPath.clear();
}

void Path::moveOnTime(double seconds) {
    move(moveSpeed * seconds);
}

void Path::move(double distance) {
    // Written as a negation so that NaN is turned away too.
    if (!(distance > 0)) {
        return;
    }
    // Signed on purpose: an empty route gives -1 and the loop is skipped, where an unsigned size
    // would wrap around.
    const auto last = static_cast<std::int32_t>(m_graphPath.size()) - 1;
    // One segment a turn; the remainder carries on to the next.
    while (m_pathIndex < last) {
        const Point3D& from = m_graphPath[static_cast<std::size_t>(m_pathIndex)];
        const double length = from.distanceTo(m_graphPath[static_cast<std::size_t>(m_pathIndex) + 1]);
        const double left = 1 - m_pathRatio;
        // With length 10, ratio 0.5 and distance 8, the step is min(0.8, 0.5) = 0.5. That uses 5
        // units and leaves 3 for the next segment. A segment of zero or non-finite length takes
        // all that is left of its ratio, which avoids a division by zero.
        const double step = length > 0 && std::isfinite(length) ? std::min(distance / length, left) : left;
        m_pathRatio += step;
        // Cutting to tenths also removes tiny floating-point leftovers that would otherwise push
        // the walker into the next segment. With 5 units left and a distance of 5.07, the 0.07 is
        // dropped and the ratio stays at 1; the index moves on in a later call that has at least a
        // tenth to spend.
        distance = wholeTenths(distance - (std::isfinite(length) ? length * step : 0));
        if (!(distance > 0)) {
            return;
        }
        m_pathRatio = 0;
        m_pathIndex = std::min(m_pathIndex + 1, last);
    }
}

bool Path::isFinished() const {
    // A route of one point is finished from the start, since index 0 is already its last.
    return m_graphPath.empty() || m_pathIndex >= static_cast<std::int32_t>(m_graphPath.size()) - 1;
}

Path& Path::init(double speed, std::weak_ptr<Graph> newGraph) {
    graph = std::move(newGraph);
    moveSpeed = speed;
    clear();
    return *this;
}

void Path::clear() {
    m_target.set(0, 0);
    m_hasTarget = false;
    locked = false;
    targetChanged = false;
    m_graphPath.clear();
    m_pathRatio = 0;
    m_pathIndex = 0;
}

double Path::getRadianAngle() const {
    if (isFinished()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const Point3D& a = m_graphPath[static_cast<std::size_t>(m_pathIndex)];
    const Point3D& b = m_graphPath[static_cast<std::size_t>(m_pathIndex) + 1];
    // Segments straight along y are handled apart. For one of no length atan2 would give 0, a
    // facing of 270 degrees; the return below gives 3π/2 and so a facing of 0.
    if (b.x != a.x) {
        return std::atan2(b.y - a.y, b.x - a.x);
    }
    return b.y > a.y ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
}

std::optional<Path::Point3D> Path::getPosition() const {
    if (m_graphPath.empty()) {
        return std::nullopt;
    }
    if (isFinished()) {
        return m_graphPath.back();
    }
    const Point3D& a = m_graphPath[static_cast<std::size_t>(m_pathIndex)];
    return a.lerp(m_graphPath[static_cast<std::size_t>(m_pathIndex) + 1], m_pathRatio);
}

double Path::getDegreeAngle() const {
    // Turns the counterclockwise ground angle into the facing angle. A segment toward smaller x
    // and smaller y alike has -135 degrees: 270 + 135 = 405, which fmod brings to 45. The
    // difference is never negative, so fmod needs no correction, and NaN passes through.
    return std::fmod(270 - getRadianAngle() * 180 / std::numbers::pi, 360);
}

} // namespace quorvent::iso::motion::components
