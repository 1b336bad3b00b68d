/*
 * Builds a Boost graph once from a list of waypoints, then answers route lengths on it through two
 * searches that differ in where their working maps live. A waypoint's place in the list is its
 * vertex number, and an index keyed by address turns the waypoints that callers pass into
 * vertices. Both searches share the distanceTo estimate and the visitor whose exception ends the
 * run at the goal. The graph is a snapshot: links made after construction are not seen, and the
 * waypoints must outlive the object because the estimate reads them.
 */
#pragma once

#include "quorvent/standard/graph/core/Waypoint.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cstddef>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace bench {

// The same waypoints and links as a Boost graph, searched with Boost's A* in its documented way (stop by
// throwing from the visitor when the goal is examined), for comparison with our search.
class BoostAStar {
public:
    using Waypoint = quorvent::standard::graph::core::Waypoint;

    explicit BoostAStar(const std::vector<const Waypoint*>& waypoints) : m_graph(waypoints.size()) {
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            m_index[waypoints[i]] = i;
            m_positions.push_back(waypoints[i]);
        }
        // A second pass, as a neighbour may come later in the list and must already have its
        // number. The graph is undirected, so a link held by both ends is added only from the
        // lower one: 3 and 7 give an edge at i = 3 and none at i = 7. Neighbours outside the list
        // are skipped.
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            for (const Waypoint* neighbour : waypoints[i]->getNeighbours()) {
                const auto other = m_index.find(neighbour);
                if (other != m_index.end() && i < other->second) {
                    boost::add_edge(i, other->second, waypoints[i]->distanceTo(*neighbour), m_graph);
                }
            }
        }
    }

    // The length of the shortest route, negative when there is none.
    double search(const Waypoint& start, const Waypoint& goal) const {
        const Vertex from = m_index.at(&start);
        const Vertex to = m_index.at(&goal);
        std::vector<Vertex> predecessors(boost::num_vertices(m_graph));
        std::vector<double> distances(boost::num_vertices(m_graph));
        try {
            boost::astar_search(
                m_graph, from, Distance(m_positions, goal),
                boost::predecessor_map(predecessors.data()).distance_map(distances.data()).visitor(GoalVisitor(to)));
        } catch (const FoundGoal&) {
            // The goal is examined when it leaves the queue; its distance is settled by then,
            // provided the estimate does not exceed the real remaining length.
            return distances[to];
        }
        return -1;
    }

    // The same search with its maps kept between calls and reset for each: Boost at its cheapest.
    double searchKeepingMaps(const Waypoint& start, const Waypoint& goal) const {
        const Vertex from = m_index.at(&start);
        const Vertex to = m_index.at(&goal);
        const double infinity = std::numeric_limits<double>::infinity();
        // Only the predecessors go without a reset: the search writes them and nothing here reads
        // them.
        m_predecessors.resize(boost::num_vertices(m_graph));
        m_distances.assign(boost::num_vertices(m_graph), infinity);
        m_costs.assign(boost::num_vertices(m_graph), infinity);
        m_colors.assign(boost::num_vertices(m_graph), boost::white_color);
        const Distance heuristic(m_positions, goal);
        // The no_init form leaves the start to its caller: distance 0, and a cost of 0 plus the
        // estimate.
        m_distances[from] = 0;
        m_costs[from] = heuristic(from);
        try {
            boost::astar_search_no_init(m_graph, from, heuristic, GoalVisitor(to), m_predecessors.data(),
                                        m_costs.data(), m_distances.data(), boost::get(boost::edge_weight, m_graph),
                                        m_colors.data(), boost::get(boost::vertex_index, m_graph), std::less<double>(),
                                        boost::closed_plus<double>(infinity), infinity, 0.0);
        } catch (const FoundGoal&) {
            return m_distances[to];
        }
        return -1;
    }

private:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, double>>;
    using Vertex = Graph::vertex_descriptor;

    struct FoundGoal {};

    class GoalVisitor : public boost::default_astar_visitor {
    public:
        explicit GoalVisitor(Vertex goal) : m_goal(goal) {}
        void examine_vertex(Vertex vertex, const Graph&) const {
            if (vertex == m_goal) {
                throw FoundGoal();
            }
        }

    private:
        Vertex m_goal;
    };

    class Distance : public boost::astar_heuristic<Graph, double> {
    public:
        Distance(const std::vector<const Waypoint*>& positions, const Waypoint& goal)
            : m_positions(&positions), m_goal(&goal) {}
        double operator()(Vertex vertex) const { return (*m_positions)[vertex]->distanceTo(*m_goal); }

    private:
        const std::vector<const Waypoint*>* m_positions;
        const Waypoint* m_goal;
    };

    Graph m_graph;
    std::unordered_map<const Waypoint*, std::size_t> m_index;
    std::vector<const Waypoint*> m_positions;
    // Scratch space for the const search that keeps its maps, so two such calls on one object must
    // not overlap.
    mutable std::vector<Vertex> m_predecessors;
    mutable std::vector<double> m_distances;
    mutable std::vector<double> m_costs;
    mutable std::vector<boost::default_color_type> m_colors;
};

} // namespace bench
