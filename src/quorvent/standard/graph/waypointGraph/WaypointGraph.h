#pragma once

#include "quorvent/standard/graph/core/Graph.h"
#include "quorvent/standard/graph/waypointGraph/ProjectionInfos.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvent::standard::graph::waypointGraph {

// The graph on which characters walk along the drawn segments only. A query joins its two points to
// the graph where they project onto the nearest segments, searches, and takes the joins away again.
class WaypointGraph : public core::Graph {
public:
    // Only waypoints closer than this on the screen are measured against.
    static constexpr double searchRadius = 500;

    explicit WaypointGraph(std::string name = "");

    bool load(const pugi::xml_node& xml) override;
    void saveGraphHeader(pugi::xml_node xml) const override;
    void saveSpecificData(pugi::xml_node xml) override;
    // One Segment item per link, written from the end that comes first.
    void saveSegments(pugi::xml_node xml) const;

    std::vector<Point3D> getShortestPath(const Projection& sceneParameters, const Point& from,
                                         const Point& to) override;
    // Every segment, drawn once from each end.
    std::shared_ptr<platform::display::Sprite> debugDrawGraph(const Projection& sceneParameters,
                                                              const camera::Camera* camera,
                                                              std::uint32_t colour) override;
    // The segment nearest to an on-screen point, measured on the screen; none when no waypoint with a
    // link lies within searchRadius.
    std::optional<ProjectionInfos> findClosestSegment(const Projection& sceneParameters, const Point& point) const;

private:
    // A new waypoint where the projection falls, in 3D.
    static WaypointPtr waypointAt(const ProjectionInfos& projection);
    // Puts wp into the graph in place of the projection's segment, split at wp.
    void join(const WaypointPtr& wp, const ProjectionInfos& projection);
};

} // namespace quorvent::standard::graph::waypointGraph
