/*
 * Times routes over a grid-shaped waypoint graph and compares the project's A* with Boost's
 * between the same waypoints. A Grid makes the waypoints, links them, picks the pairs and only
 * then copies the links into a Boost graph, so edges added later would be missing there. The
 * whole-query benchmark passes on-screen points near the picked waypoints, while the search
 * benchmarks start at the waypoints themselves. Our search writes to the waypoints of the live
 * graph; Boost's only reads them.
 */
#include "BoostAStar.h"

#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/method/AStarMethod.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using quorvent::standard::graph::core::Graph;
using quorvent::standard::graph::core::Waypoint;
using quorvent::standard::graph::core::method::AStarMethod;
using quorvent::standard::graph::waypointGraph::WaypointGraph;
using quorvent::tools::math::Point;
using quorvent::tools::math::Point3D;

// A jittered grid of waypoints 20 apart, each linked to its right and lower neighbours with some links
// missing, seen from straight above, with a fixed set of queries between random waypoints.
struct Grid {
    explicit Grid(std::int32_t count) {
        scene.setOrthoAngle(90);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> jitter(-5, 5);
        std::bernoulli_distribution linked(0.85);
        const auto side = static_cast<std::int32_t>(std::ceil(std::sqrt(count)));
        // Waypoints are numbered row by row, and this number is also their index in nodes and
        // their vertex in the Boost graph. Jitter of at most 5 on a spacing of 20 keeps neighbours
        // at least 10 apart.
        for (std::int32_t i = 0; i < count; ++i) {
            auto wp =
                std::make_shared<Waypoint>((i % side) * 20 + jitter(random), (i / side) * 20 + jitter(random), 0, -1);
            graph.add(wp, -1);
            nodes.push_back(wp);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            // The first test keeps a link within its row and the second covers a short last row.
            // With 100 waypoints the side is 10, so waypoint 9 gets no link to 10, and below, 95
            // gets none to 105. The random draw comes last and happens only for links that fit, so
            // a changed test shifts the later draws, those of the pairs included.
            if (i % side + 1 < side && i + 1 < count && linked(random)) {
                Graph::addEdge(*nodes[i], *nodes[i + 1]);
            }
            if (i + side < count && linked(random)) {
                Graph::addEdge(*nodes[i], *nodes[i + side]);
            }
        }
        std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
        for (int i = 0; i < 64; ++i) {
            // The two draws are independent, so a pair can name one waypoint twice, and missing
            // links can leave a pair without a route.
            pairs.emplace_back(pick(random), pick(random));
        }
        std::vector<const Waypoint*> all;
        for (const auto& wp : nodes) {
            all.push_back(wp.get());
        }
        boost = std::make_unique<bench::BoostAStar>(all);
    }

    // Just beside a waypoint, so that queries start on one of its segments.
    Point near(std::size_t node) const {
        return Point3D(nodes[node]->x + 1.5, nodes[node]->y + 0.5, 0).getOrthoCoord(scene);
    }

    // Takes indices into nodes. The start may hold values from an earlier search, so its parent
    // and costs are set before each run. An empty route gives -1, as Boost's searches do, so that
    // the two sides can be compared.
    double ourLength(std::size_t from, std::size_t to) const {
        Waypoint& start = *nodes[from];
        start.parent = nullptr;
        start.tripCost = 0;
        start.heuristicCost = start.distanceTo(*nodes[to]);
        const std::vector<Point3D> route = AStarMethod().getShortestPath(start, *nodes[to]);
        double length = route.empty() ? -1 : 0;
        for (std::size_t i = 1; i < route.size(); ++i) {
            length += route[i - 1].distanceTo(route[i]);
        }
        return length;
    }

    quorvent::iso::scene::SceneParameters scene;
    WaypointGraph graph;
    std::vector<std::shared_ptr<Waypoint>> nodes;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::unique_ptr<bench::BoostAStar> boost;
};

// One grid for each size, built on first use, before the caller's timed loop, and kept until the
// program ends.
Grid& grid(std::int64_t count) {
    static std::map<std::int64_t, std::unique_ptr<Grid>> grids;
    auto& made = grids[count];
    if (!made) {
        made = std::make_unique<Grid>(static_cast<std::int32_t>(count));
    }
    return *made;
}

// Whole queries between on-screen points: projection onto segments, joining, search, undoing.
void waypointGraphQuery(benchmark::State& state) {
    Grid& g = grid(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = g.pairs[next++ % g.pairs.size()];
        // Converting both points to screen coordinates is part of the measured time.
        const std::vector<Point3D> route = g.graph.getShortestPath(g.scene, g.near(from), g.near(to));
        benchmark::DoNotOptimize(route.data());
    }
}
BENCHMARK(waypointGraphQuery)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Our A* alone between the same waypoints, for comparison with Boost's.
void waypointGraphAStar(benchmark::State& state) {
    Grid& g = grid(state.range(0));
    // Checks all the pairs against both Boost searches first; a difference ends the benchmark with
    // an error instead of a time.
    for (const auto& [from, to] : g.pairs) {
        const double ours = g.ourLength(from, to);
        if (std::abs(ours - g.boost->search(*g.nodes[from], *g.nodes[to])) > 1e-6 ||
            std::abs(ours - g.boost->searchKeepingMaps(*g.nodes[from], *g.nodes[to])) > 1e-6) {
            state.SkipWithError("our route and Boost's differ in length");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = g.pairs[next++ % g.pairs.size()];
        benchmark::DoNotOptimize(g.ourLength(from, to));
    }
}
BENCHMARK(waypointGraphAStar)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void waypointGraphBoostAStar(benchmark::State& state) {
    Grid& g = grid(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = g.pairs[next++ % g.pairs.size()];
        benchmark::DoNotOptimize(g.boost->search(*g.nodes[from], *g.nodes[to]));
    }
}
BENCHMARK(waypointGraphBoostAStar)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The kept maps belong to the grid's Boost graph, so after the first search they are refilled
// without growing.
void waypointGraphBoostAStarKeptMaps(benchmark::State& state) {
    Grid& g = grid(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = g.pairs[next++ % g.pairs.size()];
        benchmark::DoNotOptimize(g.boost->searchKeepingMaps(*g.nodes[from], *g.nodes[to]));
    }
}
BENCHMARK(waypointGraphBoostAStarKeptMaps)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
