/*
 * Keeps the links between waypoints in two mirrored lists: a link from a to b puts b in a's
 * neighbours and a in b's linkers, and each change touches both sides. Links are one way; a
 * two-way link takes a linkTo call from each end.
 */
#include "quorvent/standard/graph/core/Waypoint.h"

#include <algorithm>

namespace quorvent::standard::graph::core {

namespace {

bool eraseFirst(std::vector<Waypoint*>& list, const Waypoint* wp) {
    const auto found = std::find(list.begin(), list.end(), wp);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

Waypoint::Waypoint(double x, double y, double z, std::int32_t id) : Point3D(x, y, z), id(id) {}

Waypoint::~Waypoint() {
    // The linkers list names the waypoints that point here, so no graph has to be scanned for
    // them.
    for (Waypoint* linker : m_linkers) {
        eraseFirst(linker->m_neighbours, this);
    }
    for (Waypoint* neighbour : m_neighbours) {
        eraseFirst(neighbour->m_linkers, this);
    }
}

void Waypoint::unlinkFrom(Waypoint& wp) {
    if (eraseFirst(m_neighbours, &wp)) {
        eraseFirst(wp.m_linkers, this);
    }
}

void Waypoint::linkTo(Waypoint& wp) {
    if (std::find(m_neighbours.begin(), m_neighbours.end(), &wp) != m_neighbours.end()) {
        return;
    }
    m_neighbours.push_back(&wp);
    wp.m_linkers.push_back(this);
}

std::int32_t Waypoint::getNeighboursNb() const {
    return static_cast<std::int32_t>(m_neighbours.size());
}

Waypoint* Waypoint::getNeighbour(std::int32_t i) const {
    if (i < 0 || i >= getNeighboursNb()) {
        return nullptr;
    }
    return m_neighbours[static_cast<std::size_t>(i)];
}

} // namespace quorvent::standard::graph::core
