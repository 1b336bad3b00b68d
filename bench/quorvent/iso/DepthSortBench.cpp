// One frame of the depth sort: N walking characters against L depth lines (some of them mirrored), time
// and allocations per frame (none expected once running), next to the same algorithm over plain arrays
// (x_flat: the system's time over the arrays' time, both measured in this run).

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/depth/DepthSortSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using quorvent::core::entity::Entity;
using quorvent::iso::depth::DepthSortSystem;
using quorvent::iso::depth::components::IsoDepth;
using quorvent::iso::depth::components::LineBreakDepth;
using quorvent::standard::components::Display;
using quorvent::standard::components::Position2d;
using quorvent::tools::container::Pool;
using quorvent::tools::math::Point;

// Builds one scene twice from the same formulas, as entities in an engine and as plain arrays, and
// steps both through the same frames. Lines stand still while the characters' depths change with
// the frame number, so each frame has to be ordered anew. The array version walks the lines from
// the lowest depth up, numbers the characters behind each one, then the line itself, and last
// whoever is left. Both scenes must take the same number of steps, or the ratio of their times
// would compare different work.
constexpr double sceneWidth = 1067;
constexpr double sceneDepth = 600;

// The local points of every line: a wall with a bend.
const std::vector<Point> wallShape = {{-60, 0}, {0, -15}, {60, 5}};

// 397 and 1067 have no common factor, so no two lines share an x until k reaches 1067: 0, 397,
// 794, then 1191 - 1067 = 124.
double lineX(int k) {
    return (k * 397) % static_cast<int>(sceneWidth);
}
// Rises with k, which FlatScene relies on, as it takes its lines in this order without sorting
// them. Ten lines stand at 30, 90 and so on to 570.
double lineDepth(int k, int lines) {
    return sceneDepth * (k + 0.5) / lines;
}
double lineScaleX(int k) {
    return k % 3 == 0 ? -1 : 1;
}
double characterX(int i) {
    return (i * 131) % static_cast<int>(sceneWidth);
}
// Walks to and fro over 40 units of depth.
double characterDepth(int i, std::int64_t frame) {
    // Each character starts 7 frames further into the 80 frame cycle than the one before, so they
    // do not turn together. At frame 0 character 6 has phase 42, which folds back to 38, and
    // stands at 534 + 38 = 572.
    const auto phase = static_cast<double>((frame + i * 7) % 80);
    return (i * 89) % static_cast<int>(sceneDepth) + (phase < 40 ? phase : 80 - phase);
}

// The scene in an engine, sorted by the system.
class EngineScene {
public:
    EngineScene(int characters, int lines) {
        m_engine.addSystem(m_sorter, 60);
        for (int k = 0; k < lines; ++k) {
            std::vector<LineBreakDepth::PointPtr> points;
            for (const Point& point : wallShape) {
                // Every line gets points of its own, so a change to one line's points cannot reach
                // another line or wallShape.
                points.push_back(std::make_shared<Point>(point));
            }
            auto line = Pool::get<LineBreakDepth>();
            line->init(points, lineX(k), lineDepth(k, lines), lineScaleX(k), 1);
            auto display = Pool::get<Display>();
            display->init(nullptr);
            display->setScales(lineScaleX(k), 1);
            add("line" + std::to_string(k), lineX(k), lineDepth(k, lines), display)->add(line);
        }
        for (int i = 0; i < characters; ++i) {
            auto display = Pool::get<Display>();
            display->init(nullptr);
            auto depth = std::make_shared<IsoDepth>(characterDepth(i, 0));
            // Kept in character order, because frame() works out each depth from the place in this
            // list. The entity holds the same component, so writing here moves the character.
            m_depths.push_back(depth);
            add("character" + std::to_string(i), characterX(i), depth->depth, display)->add(depth);
        }
        // The entities join the engine only now, when each has all its components.
        for (const auto& entity : m_entities) {
            m_engine.addEntity(entity);
        }
    }

    void frame() {
        ++m_frame;
        for (std::size_t i = 0; i < m_depths.size(); ++i) {
            m_depths[i]->depth = characterDepth(static_cast<int>(i), m_frame);
        }
        m_engine.update(1.0 / 60);
    }

private:
    std::shared_ptr<Entity> add(const std::string& name, double x, double y, const std::shared_ptr<Display>& display) {
        auto entity = std::make_shared<Entity>(name);
        entity->add(std::make_shared<Position2d>(x, y, 0)).add(display);
        m_entities.push_back(entity);
        return entity;
    }

    quorvent::core::Engine m_engine;
    DepthSortSystem m_sorter;
    std::vector<std::shared_ptr<Entity>> m_entities;
    std::vector<std::shared_ptr<IsoDepth>> m_depths;
    std::int64_t m_frame = 0;
};

// The same order worked out over plain arrays: no entities, nodes, shared points or virtual calls.
class FlatScene {
public:
    FlatScene(int characters, int lines) {
        for (int k = 0; k < lines; ++k) {
            Line line;
            for (const Point& point : wallShape) {
                line.points.emplace_back(point.x * lineScaleX(k) + lineX(k), point.y + lineDepth(k, lines));
            }
            if (lineScaleX(k) < 0) {
                std::reverse(line.points.begin(), line.points.end());
            }
            for (const Point& point : line.points) {
                line.low = std::min(line.low, point.y);
                line.high = std::max(line.high, point.y);
            }
            m_lines.push_back(std::move(line));
        }
        for (int i = 0; i < characters; ++i) {
            m_characters.push_back({characterX(i), 0, 0});
        }
        // Neither list can hold more than all the characters, so frame() does not have to grow
        // them.
        m_waiting.reserve(m_characters.size());
        m_bucket.reserve(m_characters.size());
    }

    void frame() {
        ++m_frame;
        m_waiting.clear();
        for (std::size_t i = 0; i < m_characters.size(); ++i) {
            m_characters[i].depth = characterDepth(static_cast<int>(i), m_frame);
            m_waiting.push_back(&m_characters[i]);
        }
        std::int32_t index = 0;
        for (Line& line : m_lines) {
            m_bucket.clear();
            std::size_t kept = 0;
            // Characters not behind this line are moved up within the same list. kept is never
            // ahead of the reading position, so no unread pointer is overwritten, and the resize
            // below drops the stale tail.
            for (Character* character : m_waiting) {
                if (line.behind(*character)) {
                    m_bucket.push_back(character);
                } else {
                    m_waiting[kept++] = character;
                }
            }
            m_waiting.resize(kept);
            index = number(m_bucket, index);
            // The line comes right after the characters behind it: with two of them numbered 1 and
            // 2 it gets 3, and the next group starts at 4.
            line.renderIndex = ++index;
        }
        number(m_waiting, index);
        benchmark::DoNotOptimize(m_characters.data());
    }

private:
    struct Character {
        double x;
        double depth;
        std::int32_t renderIndex;
    };
    struct Line {
        std::vector<Point> points;
        // Start values that the first point replaces, whatever its depth.
        double low = INFINITY;
        double high = -INFINITY;
        std::int32_t renderIndex = 0;

        bool behind(const Character& c) const {
            // Above or below the line's whole range of depths the answer does not depend on x, so
            // the search through the segments is skipped.
            if (c.depth < low) {
                return true;
            }
            if (c.depth >= high) {
                return false;
            }
            if (c.x <= points.front().x) {
                return c.depth < points.front().y;
            }
            for (std::size_t i = 1; i < points.size(); ++i) {
                const Point& a = points[i - 1];
                const Point& b = points[i];
                if (c.x <= b.x) {
                    // Depth of the line at the character's x. Between (0, 15) and (60, 30), x = 30
                    // gives 22.5, so depth 20 is behind and 25 is not. The earlier checks leave
                    // c.x above a.x and no greater than b.x, so the divisor is positive.
                    return c.depth < (b.y - a.y) / (b.x - a.x) * (c.x - a.x) + a.y;
                }
            }
            return c.depth < points.back().y;
        }
    };

    // Insertion sort by depth, then consecutive numbers from index + 1. Returns the last number
    // given, or index unchanged for an empty group.
    static std::int32_t number(std::vector<Character*>& group, std::int32_t index) {
        for (std::size_t i = 1; i < group.size(); ++i) {
            Character* character = group[i];
            std::size_t place = i;
            // Truncation makes depths less than 1 apart count as equal, and equal ones keep their
            // order: 10.4 does not pass 10.9, but 9.9 does.
            while (place > 0 && std::trunc(character->depth - group[place - 1]->depth) < 0) {
                group[place] = group[place - 1];
                --place;
            }
            group[place] = character;
        }
        for (Character* character : group) {
            character->renderIndex = ++index;
        }
        return index;
    }

    std::vector<Line> m_lines;
    std::vector<Character> m_characters;
    std::vector<Character*> m_waiting;
    std::vector<Character*> m_bucket;
    std::int64_t m_frame = 0;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Arguments: the characters, then the lines. The system's frames and the arrays' take turns, so that
// both meet the same machine load.
void depthSortFrame(benchmark::State& state) {
    const auto characters = static_cast<int>(state.range(0));
    const auto lines = static_cast<int>(state.range(1));
    EngineScene scene(characters, lines);
    FlatScene flat(characters, lines);
    // Past the first frames, which size the reused working arrays.
    for (int i = 0; i < 100; ++i) {
        scene.frame();
        flat.frame();
    }
    double sceneSeconds = 0;
    double flatSeconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = benchsupport::allocationCount();
        const auto start = Clock::now();
        scene.frame();
        const double frame = secondsSince(start);
        allocations += benchsupport::allocationCount() - before;
        // Only the engine's frame becomes the reported time. The arrays' frame below enters x_flat
        // alone.
        state.SetIterationTime(frame);
        sceneSeconds += frame;
        const auto flatStart = Clock::now();
        flat.frame();
        flatSeconds += secondsSince(flatStart);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["x_flat"] = sceneSeconds / flatSeconds;
}
BENCHMARK(depthSortFrame)
    ->ArgsProduct({{10, 50, 100, 500}, {10, 50, 200}})
    ->ArgNames({"characters", "lines"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
