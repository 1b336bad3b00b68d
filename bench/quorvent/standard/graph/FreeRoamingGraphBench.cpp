/*
 * Times route queries through a field of random rectangles and compares the project's A* with
 * Boost's on identical graphs. Building an Area loads the obstacles from generated XML, then draws
 * the queries and copies the graph for each one while its start and goal are linked in. The
 * whole-query benchmark works on the live graph with on-screen points; the three search benchmarks
 * run on the copies, so linking is not in their times. Areas are kept by obstacle count and shared
 * by the benchmarks.
 */
#include "BoostAStar.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/method/AStarMethod.h"
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using platform::ecma::numberToString;
using quorvent::standard::graph::core::Graph;
using quorvent::standard::graph::core::Waypoint;
using quorvent::standard::graph::core::method::AStarMethod;
using quorvent::standard::graph::freeRoaming::FreeRoamingGraph;
using quorvent::tools::math::Point;
using quorvent::tools::math::Point3D;

std::string node(int id, double x, double y) {
    return "<item genre=\"Node\" id=\"" + numberToString(id) + "\"><x>" + numberToString(x) + "</x><y>" +
           numberToString(y) + "</y><z>0</z></item>";
}

// A copy of a graph's waypoints and links plus a query's start and goal, as the search sees them once
// the query has linked them: the same graph for our A* and Boost's.
struct LinkedQuery {
    // Start and goal go first, so that they become copies 0 and 1, which the length methods rely
    // on. Links are made in a second pass, once every waypoint has its copy; a neighbour that is
    // not among the originals makes at() throw.
    LinkedQuery(const FreeRoamingGraph& graph, const Waypoint& start, const Waypoint& goal) {
        std::vector<const Waypoint*> originals{&start, &goal};
        for (const auto& [id, wp] : graph.getWaypoints()) {
            originals.push_back(wp.get());
        }
        std::unordered_map<const Waypoint*, Waypoint*> copyOf;
        for (const Waypoint* original : originals) {
            copies.push_back(std::make_unique<Waypoint>(original->x, original->y, original->z, -1));
            copyOf[original] = copies.back().get();
        }
        for (const Waypoint* original : originals) {
            for (Waypoint* neighbour : original->getNeighbours()) {
                copyOf.at(original)->linkTo(*copyOf.at(neighbour));
            }
        }
        std::vector<const Waypoint*> all;
        for (const auto& copy : copies) {
            all.push_back(copy.get());
        }
        // Comes last because the Boost graph reads the links in its constructor.
        boost = std::make_unique<bench::BoostAStar>(all);
    }

    // The copies are searched again and again, so the start's parent and costs are set anew before
    // each run. An empty route gives -1, matching Boost's answer for no route, and a route of one
    // point gives 0. Steps of 5 and 6 give 11.
    double ourLength() const {
        Waypoint& start = *copies[0];
        start.parent = nullptr;
        start.tripCost = 0;
        start.heuristicCost = start.distanceTo(*copies[1]);
        const std::vector<Point3D> route = AStarMethod().getShortestPath(start, *copies[1]);
        double length = route.empty() ? -1 : 0;
        for (std::size_t i = 1; i < route.size(); ++i) {
            length += route[i - 1].distanceTo(route[i]);
        }
        return length;
    }

    double boostLength() const { return boost->search(*copies[0], *copies[1]); }
    double boostLengthKeepingMaps() const { return boost->searchKeepingMaps(*copies[0], *copies[1]); }

    std::vector<std::unique_ptr<Waypoint>> copies;
    std::unique_ptr<bench::BoostAStar> boost;
};

// Rectangular obstacles, one in each cell of a square grid of 100-wide cells, read from a graph item as
// a scene would hold it, seen from straight above, with queries between free points.
struct Area {
    explicit Area(std::int32_t obstacles) {
        scene.setOrthoAngle(90);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> margin(5, 25);
        std::uniform_real_distribution<double> extent(30, 65);
        // The smallest square that holds them all: 10 obstacles give side 4, 300 give 18 and 1000
        // give 32, with some cells left empty at the end.
        const auto side = static_cast<std::int32_t>(std::ceil(std::sqrt(obstacles)));
        std::string items;
        for (std::int32_t i = 0; i < obstacles; ++i) {
            // Margin and extent together stay below 90, so a rectangle does not leave its cell and
            // neighbours are at least 15 apart. With side 4, obstacle 9 is in column 1, row 2: its
            // left edge lies between 105 and 125, its bottom between 205 and 225.
            const double left = (i % side) * 100 + margin(random);
            const double bottom = (i / side) * 100 + margin(random);
            const double width = extent(random);
            const double height = extent(random);
            const std::pair<double, double> corners[] = {
                {left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}};
            std::string obstacle = "<item genre=\"Obstacle\" name=\"o" + numberToString(i) + "\">";
            for (int c = 0; c < 4; ++c) {
                const int id = i * 4 + c;
                items += node(id, corners[c].first, corners[c].second);
                obstacle += "<node>" + numberToString(id) + "</node>";
            }
            items += obstacle + "</item>";
            // The modulo closes the outline: obstacle 2 has nodes 8 to 11, and its segments are
            // 8-9, 9-10, 10-11 and 11-8.
            for (int c = 0; c < 4; ++c) {
                items += "<item genre=\"Segment\"><node1>" + numberToString(i * 4 + c) + "</node1><node2>" +
                         numberToString(i * 4 + (c + 1) % 4) + "</node2></item>";
            }
        }
        pugi::xml_document document;
        document.load_string(("<item>" + items + "</item>").c_str());
        graph.load(document.document_element());

        std::uniform_real_distribution<double> anywhere(-20, side * 100 + 20);
        // A pair with an end inside an obstacle is drawn again, both points anew, until 32 are
        // accepted. For 10 obstacles the draws range from -20 to 420, so a query can also start
        // outside the field.
        while (queries.size() < 32) {
            const Waypoint from(anywhere(random), anywhere(random), 0, -1);
            const Waypoint to(anywhere(random), anywhere(random), 0, -1);
            if (inObstacle(from) || inObstacle(to)) {
                continue;
            }
            queries.emplace_back(from.getOrthoCoord(scene), to.getOrthoCoord(scene));
            linked.push_back(link(from, to));
        }
    }

    bool inObstacle(const Point3D& p) const {
        for (const auto& obstacle : graph.obsManager.obstacles) {
            if (obstacle->isPointInside(p, true)) {
                return true;
            }
        }
        return false;
    }

    // Links a query's start and goal the way a query does, copies the result, and takes the links away.
    std::unique_ptr<LinkedQuery> link(const Waypoint& from, const Waypoint& to) {
        auto start = std::make_shared<Waypoint>(from.x, from.y, 0, -1);
        auto goal = std::make_shared<Waypoint>(to.x, to.y, 0, -1);
        // Start and goal are joined to the graph's waypoints only when no direct link between them
        // could be made. The copy below has to be taken before the links are removed.
        if (!graph.directLinkWaypoint(*start, *goal)) {
            graph.linkNode(start);
            graph.linkNode(goal);
        }
        auto query = std::make_unique<LinkedQuery>(graph, *start, *goal);
        graph.removeInitRef(start);
        graph.removeInitRef(goal);
        return query;
    }

    quorvent::iso::scene::SceneParameters scene;
    FreeRoamingGraph graph;
    std::vector<std::pair<Point, Point>> queries;
    std::vector<std::unique_ptr<LinkedQuery>> linked;
};

// Built at the first call for a count and kept to the end of the program, so benchmarks of one
// size meet the same obstacles and queries. Callers fetch it before their timed loop, which keeps
// the building out of the measurement.
Area& area(std::int64_t obstacles) {
    static std::map<std::int64_t, std::unique_ptr<Area>> areas;
    auto& made = areas[obstacles];
    if (!made) {
        made = std::make_unique<Area>(static_cast<std::int32_t>(obstacles));
    }
    return *made;
}

// Whole queries: stepping out of obstacles, linking start and goal to what they see, search, unlinking.
void freeRoamingQuery(benchmark::State& state) {
    Area& a = area(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = a.queries[next++ % a.queries.size()];
        const std::vector<Point3D> route = a.graph.getShortestPath(a.scene, from, to);
        benchmark::DoNotOptimize(route.data());
    }
}
BENCHMARK(freeRoamingQuery)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Our A* alone on the linked visibility graph of each query, for comparison with Boost's.
void freeRoamingAStar(benchmark::State& state) {
    Area& a = area(state.range(0));
    // Every query is compared before timing starts, within a small tolerance for rounding. Two
    // answers of -1 agree as well.
    for (const auto& query : a.linked) {
        const double ours = query->ourLength();
        if (std::abs(ours - query->boostLength()) > 1e-6 || std::abs(ours - query->boostLengthKeepingMaps()) > 1e-6) {
            state.SkipWithError("our route and Boost's differ in length");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.linked[next++ % a.linked.size()]->ourLength());
    }
}
BENCHMARK(freeRoamingAStar)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Allocates fresh predecessor and distance vectors in each search, and that time is measured too.
void freeRoamingBoostAStar(benchmark::State& state) {
    Area& a = area(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.linked[next++ % a.linked.size()]->boostLength());
    }
}
BENCHMARK(freeRoamingBoostAStar)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Reuses the vectors held by the query's Boost graph, which reach full size in the first search
// and are then only refilled.
void freeRoamingBoostAStarKeptMaps(benchmark::State& state) {
    Area& a = area(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.linked[next++ % a.linked.size()]->boostLengthKeepingMaps());
    }
}
BENCHMARK(freeRoamingBoostAStarKeptMaps)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
