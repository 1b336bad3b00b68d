#pragma once

#include "quorvent/tools/math/Point3D.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace quorvent::standard::graph::core {

// A graph node: a scene point with an id, its links and the bookkeeping of the path search. Links are
// raw pointers that never dangle: a waypoint that goes away takes itself out of every list that holds it.
// Waypoints have identity (links name the very object), so they are not copied; clone() gives a Point3D.
class Waypoint : public tools::math::Point3D {
public:
    static constexpr double unknownCost = std::numeric_limits<double>::quiet_NaN();

    // Cost of the best known route from the last search's start.
    double tripCost = unknownCost;
    // Where the last search came from to reach this waypoint.
    Waypoint* parent = nullptr;
    // The key under which a graph holds the waypoint; -1 until a graph gives it one.
    std::int32_t id;
    // Estimated remaining cost to the last search's goal.
    double heuristicCost = unknownCost;
    // Which search last put the waypoint in its open list, and which one closed it.
    std::uint64_t openedBy = 0;
    std::uint64_t closedBy = 0;

    Waypoint(double x, double y, double z, std::int32_t id);
    ~Waypoint();
    Waypoint(const Waypoint&) = delete;
    Waypoint& operator=(const Waypoint&) = delete;

    // Removes the first occurrence of wp from the neighbours, if any.
    void unlinkFrom(Waypoint& wp);
    // Appends wp to the neighbours unless the very object is already there.
    void linkTo(Waypoint& wp);
    std::int32_t getNeighboursNb() const;
    // The list itself, in the order of linking.
    const std::vector<Waypoint*>& getNeighbours() const { return m_neighbours; }
    // Null when i is out of range.
    Waypoint* getNeighbour(std::int32_t i) const;
    // The waypoints whose neighbour lists hold this one.
    const std::vector<Waypoint*>& getLinkers() const { return m_linkers; }

private:
    std::vector<Waypoint*> m_neighbours;
    // Waypoints whose neighbour lists hold this one, once per holding.
    std::vector<Waypoint*> m_linkers;
};

} // namespace quorvent::standard::graph::core
