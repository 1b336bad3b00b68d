#include "quorvent/iso/motion/components/Path.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <utility>

namespace quorvent::iso::motion::components {

using platform::ecma::formatText;

namespace {

bool near(double stored, double value) {
    return std::abs(stored - value) < 0.001;
}

} // namespace

Path::Path(double speed, std::weak_ptr<Graph> graph) {
    init(speed, std::move(graph));
}

bool Path::setNewTarget(double x, double y, bool lock) {
    if (locked) {
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        monitoring::Monitoring::log(monitoring::Criticality::warning,
                                    formatText("Path target (\"{}\", \"{}\") refused: not a finite number.", x, y),
                                    "path");
        return false;
    }
    if (m_hasTarget && near(m_target.x, x) && near(m_target.y, y)) {
        locked = lock;
        return true;
    }
    m_target.set(x, y);
    m_hasTarget = true;
    targetChanged = true;
    changed.dispatch();
    locked = lock;
    return true;
}

void Path::release() {
    graph.reset();
    m_graphPath.clear();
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

} // namespace quorvent::iso::motion::components
