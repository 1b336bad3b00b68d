/*
 * Runs A* with a binary heap that is never reordered in place: when a cheaper route to a waypoint
 * turns up, a second entry is pushed and the outdated one is dropped as it surfaces.
 * getShortestPath drives the loop, open adds entries, closeBest takes the best live one, and route
 * walks the parent pointers back once the goal closes. Costs, parents and marks sit in the
 * waypoints themselves, so two searches over the same waypoints must not overlap.
 */
#include "quorvent/standard/graph/core/method/AStarMethod.h"

#include "quorvent/standard/graph/core/Waypoint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace quorvent::standard::graph::core::method {

using tools::math::Point3D;

namespace {

// Searches are told apart by number, so that no mark needs clearing between them.
std::uint64_t lastSearch = 0;

// NaN estimates (from NaN coordinates) go last instead of breaking the heap's order.
double orderKey(double estimate) {
    return std::isnan(estimate) ? std::numeric_limits<double>::infinity() : estimate;
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

std::vector<Point3D> AStarMethod::getShortestPath(Waypoint& start, Waypoint& end) {
    // Counting starts at 1, so a new waypoint's marks of 0 match no search.
    const std::uint64_t search = ++lastSearch;
    // A search that reached its goal can leave unused entries behind.
    m_open.clear();
    start.openedBy = search;
    open(start);
    while (Waypoint* current = closeBest(search)) {
        if (current == &end) {
            return route(start, end);
        }
        for (Waypoint* neighbour : current->getNeighbours()) {
            if (neighbour->closedBy == search) {
                continue;
            }
            const double tripCost = current->tripCost + current->distanceTo(*neighbour);
            if (neighbour->openedBy == search) {
                if (neighbour->tripCost > tripCost) {
                    neighbour->tripCost = tripCost;
                    neighbour->parent = current;
                    open(*neighbour);
                }
                continue;
            }
            neighbour->openedBy = search;
            neighbour->parent = current;
            neighbour->tripCost = tripCost;
            neighbour->heuristicCost = neighbour->distanceTo(end);
            open(*neighbour);
        }
    }
    return {};
}

void AStarMethod::open(Waypoint& wp) {
    m_open.push_back({orderKey(wp.tripCost + wp.heuristicCost), wp.tripCost, &wp});
    std::push_heap(m_open.begin(), m_open.end(), later);
}

Waypoint* AStarMethod::closeBest(std::uint64_t search) {
    while (!m_open.empty()) {
        std::pop_heap(m_open.begin(), m_open.end(), later);
        const OpenEntry best = m_open.back();
        m_open.pop_back();
        Waypoint* wp = best.waypoint;
        // Compared by bits so that a NaN cost still matches itself; with == such an entry would be
        // dropped as outdated. After pushes at costs 10 and 7 the waypoint holds 7, and the entry
        // with 10 is skipped.
        if (wp->closedBy != search && sameBits(best.tripCost, wp->tripCost)) {
            wp->closedBy = search;
            return wp;
        }
    }
    return nullptr;
}

std::vector<Point3D> AStarMethod::route(const Waypoint& start, const Waypoint& end) {
    std::vector<Point3D> points;
    // Stops at the start itself, so parents left over from an earlier search are never followed.
    for (const Waypoint* wp = &end; wp != nullptr; wp = wp->parent) {
        points.push_back(wp->clone());
        if (wp == &start) {
            break;
        }
    }
    std::reverse(points.begin(), points.end());
    return points;
}

} // namespace quorvent::standard::graph::core::method
