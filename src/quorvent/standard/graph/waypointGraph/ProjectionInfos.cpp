/*
 * Records a place on a graph segment as two borrowed waypoints and a position, and compares
 * segments regardless of direction.
 */
#include "quorvent/standard/graph/waypointGraph/ProjectionInfos.h"

namespace quorvent::standard::graph::waypointGraph {

ProjectionInfos::ProjectionInfos(Waypoint& edge0, Waypoint& edge1, double pos)
    : m_pos(pos), m_edge1(&edge1), m_edge0(&edge0) {}

ProjectionInfos::Waypoint& ProjectionInfos::getEdge(std::int32_t i) const {
    return i == 0 ? *m_edge0 : *m_edge1;
}

// Compares addresses, so distinct waypoints at equal coordinates count as different ends.
bool ProjectionInfos::hasSameEdge(const ProjectionInfos& other) const {
    return (m_edge0 == other.m_edge0 && m_edge1 == other.m_edge1) ||
           (m_edge0 == other.m_edge1 && m_edge1 == other.m_edge0);
}

} // namespace quorvent::standard::graph::waypointGraph
