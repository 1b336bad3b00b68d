#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/graph/core/GraphType.h"
#include "quorvent/standard/graph/core/Waypoint.h"
#include "quorvent/tools/math/Point.h"
#include "quorvent/tools/math/Point3D.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::standard::graph::core {

// What all graphs share: waypoints held by int id, undirected links between them, and the writing of
// the graph into a scene file's graph item. The kinds answer path queries.
class Graph {
public:
    using Waypoint = core::Waypoint;
    using WaypointPtr = std::shared_ptr<Waypoint>;
    // Ordered by id: the one stable order in which a graph goes through its waypoints.
    using WaypointMap = std::map<std::int32_t, WaypointPtr>;
    using Point = tools::math::Point;
    using Point3D = tools::math::Point3D;
    using Projection = tools::math::Projection;

    // Automatic ids stay below this.
    static constexpr std::int32_t maxWpId = 268435456;

    const GraphType type;
    // The graph's name in its scene, given by the graph manager.
    std::string name;

    Graph(GraphType type, std::string name);
    virtual ~Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Holds wp under id, or under an automatic id when id is negative. A waypoint already held under id
    // moves to an automatic id and keeps its links.
    void add(const WaypointPtr& wp, std::int32_t id);
    // Holds wp under the next automatic id and returns it; -1, with nothing held, when every id is taken.
    std::int32_t addWithAutoId(const WaypointPtr& wp);
    // Moves the automatic id on to the next free one, from 0 again when wrap is set and the end is reached.
    // False when no id is free.
    bool computeNextId(bool wrap);
    static void addEdge(Waypoint& a, Waypoint& b);
    static void breakEdge(Waypoint& a, Waypoint& b);
    // Takes the very object wp out of the graph (nothing when it is not held).
    void remove(const Waypoint& wp);
    // Every waypoint of the graph forgets the one held under id, which then leaves the map; its own
    // neighbour list stays as it was.
    void removeWithId(std::int32_t id);
    // Null when absent.
    WaypointPtr get(std::int32_t id) const;
    // The key holding the very object wp, or -1.
    std::int32_t getId(const Waypoint& wp) const;
    const WaypointMap& getWaypoints() const { return m_waypoints; }
    std::int32_t getNb() const;

    // Fills the graph from a graph item. False, with the reason logged, when the item is malformed.
    virtual bool load(const pugi::xml_node& xml);
    // Appends a graph item for this graph to parent.
    void saveXML(pugi::xml_node parent);
    void saveWaypoints(pugi::xml_node xml) const;
    virtual void saveGraphHeader(pugi::xml_node xml) const;
    virtual void saveSpecificData(pugi::xml_node xml);

    // The route between two on-screen points as 3D points, empty when there is none.
    virtual std::vector<Point3D> getShortestPath(const Projection& sceneParameters, const Point& from, const Point& to);
    virtual std::optional<Point> getNearestPoint(const Projection& sceneParameters, const Point& point);
    // A new sprite showing the graph as the camera (may be null) sees it; null for a kind that draws nothing.
    virtual std::shared_ptr<platform::display::Sprite> debugDrawGraph(const Projection& sceneParameters,
                                                                      const camera::Camera* camera,
                                                                      std::uint32_t colour);
    // The runtime's delete: a graph holds nothing to let go of, so it stays as it is.
    void deleteGraph() {}

protected:
    // The kind's own clean-up after remove.
    virtual void specificRemove(const Waypoint& wp);
    // Reading shared by the kinds. A missing genre or a node without coordinates fails the item.
    static bool checkGenre(const pugi::xml_node& item);
    bool loadNode(const pugi::xml_node& item);
    // Links the two nodes a Segment item names; skipped, with a warning, when either is missing.
    void loadSegment(const pugi::xml_node& item);

private:
    void advanceNextId();

    WaypointMap m_waypoints;
    std::int32_t m_nextWpAutoId = 0;
};

} // namespace quorvent::standard::graph::core
