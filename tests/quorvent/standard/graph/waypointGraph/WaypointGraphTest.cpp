/*
 * Builds small waypoint graphs and checks the 3D routes they give between two screen points. A
 * query projects both points onto the closest segment as it looks on screen, then joins the
 * projections through the waypoints between them. The fixture holds one scene and one graph; a
 * test adds nodes, links them and then queries, and both sides of a comparison convert through
 * that same scene. The later tests leave the fixture's top view for a tilted one, for reading and
 * writing XML, and for the debug drawing.
 */
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"

#include "platform/display/Sprite.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "support/PixelDrawing.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace quorvent::standard::graph::waypointGraph {
namespace {

using core::Waypoint;
using testsupport::parseXml;
using testsupport::xmlText;
using tools::math::Point;
using tools::math::Point3D;
using WaypointPtr = core::Graph::WaypointPtr;

void expectPoint3D(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// A graph seen from straight above: the screen point of (x, y, 0) is (x, -y).
class WaypointGraphTest : public testing::Test {
protected:
    // Set before a test body runs, because screen() and the graph's queries both read this scene;
    // with another angle the expected numbers below would no longer follow from the plan.
    WaypointGraphTest() { scene.setOrthoAngle(90); }

    WaypointPtr node(double x, double y, double z = 0) {
        // With -1 the graph picks the id itself, counting up from 0. The test of used ids relies
        // on this: its four nodes take 0 to 3.
        auto wp = std::make_shared<Waypoint>(x, y, z, -1);
        graph.add(wp, -1);
        return wp;
    }

    Point screen(double x, double y, double z = 0) const { return Point3D(x, y, z).getOrthoCoord(scene); }

    std::vector<Point3D> route(const Point& from, const Point& to) { return graph.getShortestPath(scene, from, to); }

    // Every waypoint's neighbours, order aside.
    std::map<const Waypoint*, std::vector<Waypoint*>> links() const {
        std::map<const Waypoint*, std::vector<Waypoint*>> all;
        for (const auto& [id, wp] : graph.getWaypoints()) {
            std::vector<Waypoint*> neighbours = wp->getNeighbours();
            // Sorted by address, so that two snapshots compare equal even if a query has unlinked
            // and relinked neighbours in another order. The pointers do not own anything; the
            // graph keeps the waypoints alive while snapshots are compared.
            std::sort(neighbours.begin(), neighbours.end());
            all[wp.get()] = neighbours;
        }
        return all;
    }

    iso::scene::SceneParameters scene;
    WaypointGraph graph;
};

TEST_F(WaypointGraphTest, APointOnAWaypointProjectsOntoItAtPositionZero) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    core::Graph::addEdge(*a, *b);
    const std::optional<ProjectionInfos> projection = graph.findClosestSegment(scene, screen(0, 0));
    ASSERT_TRUE(projection);
    EXPECT_EQ(&projection->getEdge(0), a.get());
    EXPECT_EQ(&projection->getEdge(1), b.get());
    // The position is a fraction of the way from edge 0 to edge 1, so 0 is on a and 1 is on b.
    EXPECT_EQ(projection->getPos(), 0);
    // The other end is met first as the far end of the segment measured from a.
    const std::optional<ProjectionInfos> far = graph.findClosestSegment(scene, screen(100, 0));
    ASSERT_TRUE(far);
    EXPECT_EQ(&far->getEdge(0), a.get());
    EXPECT_EQ(far->getPos(), 1);
}

// The query at x = 1000 is 1000 away from both linked ends and finds nothing, although the segment
// runs right through it. At 1510 it is 490 from b, which is near enough. What counts is the
// distance to a waypoint, not to the line between two.
TEST_F(WaypointGraphTest, OnlyWaypointsWithinTheSearchRadiusOnScreenAreMeasured) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(2000, 0);
    core::Graph::addEdge(*a, *b);
    node(1000, 100); // near, but without a link
    EXPECT_FALSE(graph.findClosestSegment(scene, screen(1000, 0)));
    // The goal at x = 10 has a waypoint close by, but a start without a projection is enough to
    // give an empty route.
    EXPECT_TRUE(route(screen(1000, 0), screen(10, 0)).empty());
    EXPECT_TRUE(graph.findClosestSegment(scene, screen(1510, 0)));
}

// Both ends of the first segment lie at (5, 5), so it has no length on screen and no position
// along it can be worked out. The query point is 1 away from that pair and 94 from the other
// segment, yet the other one must be chosen.
TEST_F(WaypointGraphTest, ASegmentWhoseEndsMeetOnScreenIsNeverChosen) {
    const WaypointPtr a = node(5, 5);
    const WaypointPtr twin = node(5, 5);
    const WaypointPtr c = node(0, 100);
    const WaypointPtr d = node(100, 100);
    core::Graph::addEdge(*a, *twin);
    core::Graph::addEdge(*c, *d);
    const std::optional<ProjectionInfos> projection = graph.findClosestSegment(scene, screen(5, 6));
    ASSERT_TRUE(projection);
    // Only the two ends count here: the position given is 0, while the real projection falls 5
    // along a segment of 100, at 0.05 from c.
    EXPECT_TRUE(projection->hasSameEdge(ProjectionInfos(*d, *c, 0)));
    EXPECT_FALSE(projection->hasSameEdge(ProjectionInfos(*a, *twin, 0)));
}

// With no waypoint between the projections the route is just those two points, in the order of
// travel. The offsets of 3 and -4 across the segment are dropped by the projection.
TEST_F(WaypointGraphTest, PointsOnOneSegmentGiveTheirTwoProjections) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    core::Graph::addEdge(*a, *b);
    std::vector<Point3D> found = route(screen(20, 3), screen(70, -4));
    ASSERT_EQ(found.size(), 2U);
    expectPoint3D(found[0], 20, 0, 0);
    expectPoint3D(found[1], 70, 0, 0);
    found = route(screen(70, -4), screen(20, 3));
    ASSERT_EQ(found.size(), 2U);
    expectPoint3D(found[0], 70, 0, 0);
    expectPoint3D(found[1], 20, 0, 0);
}

// The projections are compared, not the points asked for: those are 20 apart across the segment in
// both calls. Along it, 50 to 50.09 is a gap of 0.09 and gives nothing, while 50 to 50.2 gives a
// route.
TEST_F(WaypointGraphTest, ProjectionsWithinATenthOfEachOtherGiveNoRoute) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    core::Graph::addEdge(*a, *b);
    EXPECT_TRUE(route(screen(50, 10), screen(50.09, -10)).empty());
    EXPECT_EQ(route(screen(50, 10), screen(50.2, -10)).size(), 2U);
}

TEST_F(WaypointGraphTest, ARouteOverTwoSegmentsPassesTheirSharedWaypoint) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    const WaypointPtr c = node(100, 100);
    core::Graph::addEdge(*a, *b);
    core::Graph::addEdge(*b, *c);
    // (98, 60) is 2 away from the segment b-c and 60 from a-b, so it lands on (100, 60); (30, 2)
    // lands on (30, 0).
    const std::vector<Point3D> found = route(screen(30, 2), screen(98, 60));
    ASSERT_EQ(found.size(), 3U);
    expectPoint3D(found[0], 30, 0, 0);
    expectPoint3D(found[1], 100, 0, 0);
    expectPoint3D(found[2], 100, 60, 0);
}

TEST_F(WaypointGraphTest, AQueryLeavesTheGraphAsItWasBarTwoUsedIds) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    const WaypointPtr c = node(100, 100);
    const WaypointPtr d = node(0, 100);
    core::Graph::addEdge(*a, *b);
    core::Graph::addEdge(*b, *c);
    core::Graph::addEdge(*c, *d);
    core::Graph::addEdge(*d, *a);
    const auto before = links();
    // Three points mean the short way round the square, 50 + 50 through a. The way through b, c
    // and d is 300 long and would give five.
    EXPECT_EQ(route(screen(50, 1), screen(1, 50)).size(), 3U);
    EXPECT_EQ(graph.getNb(), 4);
    EXPECT_EQ(links(), before);
    // The nodes took ids 0 to 3 and the query used 4 and 5 for its two projections. Those ids are
    // not handed out again, so the next one is 6.
    EXPECT_EQ(graph.addWithAutoId(std::make_shared<Waypoint>(0, 0, 0, -1)), 6);
}

TEST_F(WaypointGraphTest, DisconnectedSegmentsGiveNoRoute) {
    const WaypointPtr a = node(0, 0);
    const WaypointPtr b = node(100, 0);
    const WaypointPtr c = node(0, 100);
    const WaypointPtr d = node(100, 100);
    core::Graph::addEdge(*a, *b);
    core::Graph::addEdge(*c, *d);
    const auto before = links();
    EXPECT_TRUE(route(screen(50, 0), screen(50, 100)).empty());
    // A search that fails must put the links back just as one that succeeds does.
    EXPECT_EQ(links(), before);
}

TEST_F(WaypointGraphTest, HasNoNearestPoint) {
    // The returned pointers last until the end of this statement, long enough for the link; after
    // that the graph keeps the nodes.
    core::Graph::addEdge(*node(0, 0), *node(10, 0));
    EXPECT_FALSE(graph.getNearestPoint(scene, screen(5, 0)));
}

TEST(WaypointGraphTilted, ProjectsOnTheScreenAndWalksIn3D) {
    iso::scene::SceneParameters scene;
    scene.setOrthoViewOrigin(std::make_shared<Point>(400, 300));
    scene.setOrthoAngle(30);
    WaypointGraph graph;
    // The document owns the nodes that load() reads, so it has to outlive that call.
    pugi::xml_document document;
    ASSERT_TRUE(graph.load(parseXml(document, R"(<item genre="Graph">
        <item genre="Node" id="1"><x>0</x><y>0</y><z>0</z></item>
        <item genre="Node" id="2"><x>100</x><y>0</y><z>0</z></item>
        <item genre="Node" id="3"><x>100</x><y>100</y><z>20</z></item>
        <item genre="Segment"><node1>1</node1><node2>2</node2></item>
        <item genre="Segment"><node1>2</node1><node2>3</node2></item>
    </item>)")));
    const std::vector<Point3D> found =
        graph.getShortestPath(scene, Point3D(20, 0, 0).getOrthoCoord(scene), Point3D(100, 50, 10).getOrthoCoord(scene));
    ASSERT_EQ(found.size(), 3U);
    // The height is recovered along the segment: (100, 50, 10) is halfway from (100, 0, 0) to
    // (100, 100, 20), and halfway on screen is also halfway in 3D, which gives z = 10.
    expectPoint3D(found[0], 20, 0, 0);
    expectPoint3D(found[1], 100, 0, 0);
    expectPoint3D(found[2], 100, 50, 10);
}

TEST(WaypointGraphWriting, WritesEachLinkOnceFromItsFirstEnd) {
    WaypointGraph graph("paths");
    pugi::xml_document input;
    ASSERT_TRUE(graph.load(parseXml(input, R"(<item genre="Graph" name="ignored">
        <item genre="Node" id="2"><x>0</x><y>0</y><z>0</z></item>
        <item genre="Node" id="0"><x>1.25</x><y>0</y><z>0</z></item>
        <item genre="Node" id="1"><x>0</x><y>-3</y><z>7</z></item>
        <item genre="Segment"><node1>2</node1><node2>0</node2></item>
        <item genre="Segment"><node1>1</node1><node2>2</node2></item>
        <item genre="Segment"><node1>0</node1><node2>1</node2></item>
    </item>)")));
    pugi::xml_document output;
    graph.saveXML(output);
    // Nodes come out by id, not in the order read. Links follow each node's own neighbour order:
    // node 0 was linked to 2 first and to 1 later, so 0-2 precedes 0-1. Node 1 then adds 1-2, and
    // node 2 has nothing left to write.
    EXPECT_EQ(xmlText(output.document_element()), R"(<item genre="Graph" name="paths" freeRoaming="0">)"
                                                  R"(<item genre="Node" id="0"><x>1.25</x><y>0</y><z>0</z></item>)"
                                                  R"(<item genre="Node" id="1"><x>0</x><y>-3</y><z>7</z></item>)"
                                                  R"(<item genre="Node" id="2"><x>0</x><y>0</y><z>0</z></item>)"
                                                  R"(<item genre="Segment"><node1>0</node1><node2>2</node2></item>)"
                                                  R"(<item genre="Segment"><node1>0</node1><node2>1</node2></item>)"
                                                  R"(<item genre="Segment"><node1>1</node1><node2>2</node2></item>)"
                                                  "</item>");

    WaypointGraph reread;
    ASSERT_TRUE(reread.load(output.document_element()));
    pugi::xml_document again;
    // Set by hand, because load() does not take the name from the XML, as the "ignored" above
    // shows.
    reread.name = "paths";
    reread.saveXML(again);
    EXPECT_EQ(xmlText(again.document_element()), xmlText(output.document_element()));
}

TEST_F(WaypointGraphTest, DebugDrawingShowsEverySegmentInTheGivenColour) {
    // World y is negative here so that the drawing falls at positive screen y: the lines run (10,
    // 10) to (90, 10) to (90, 50).
    const WaypointPtr a = node(10, -10);
    const WaypointPtr b = node(90, -10);
    const WaypointPtr c = node(90, -50);
    node(50, -70); // alone: nothing to draw
    core::Graph::addEdge(*a, *b);
    core::Graph::addEdge(*b, *c);

    const auto drawing = graph.debugDrawGraph(scene, nullptr, 0x3366CC);

    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->numChildren(), 0);
    // The box spans the end points exactly, with no line thickness added. The lone node at screen
    // (50, 70) would make it 60 high if it were drawn.
    const auto bounds = drawing->graphics().bounds(false);
    EXPECT_NEAR(bounds.x, 10, 1e-9);
    EXPECT_NEAR(bounds.y, 10, 1e-9);
    EXPECT_NEAR(bounds.width, 80, 1e-9);
    EXPECT_NEAR(bounds.height, 40, 1e-9);
    const auto pixels = testsupport::render(*drawing, 100, 100);
    EXPECT_GT(testsupport::countColour(*pixels, 20, 0, 80, 20, 0x3366CC), 0);
    EXPECT_GT(testsupport::countColour(*pixels, 80, 20, 100, 40, 0x3366CC), 0);
    // This area lies below a-b and left of b-c. It would catch a mark at the lone node or a stray
    // line straight from a to c.
    EXPECT_EQ(testsupport::countColour(*pixels, 0, 20, 80, 100, 0x3366CC), 0);
}

TEST_F(WaypointGraphTest, DebugDrawingOfAGraphWithoutSegmentsIsEmpty) {
    node(10, -10);

    const auto drawing = graph.debugDrawGraph(scene, nullptr, 0xFFFFFF);

    // Callers get a sprite even when there is nothing to draw, so they need no null case for such
    // a graph.
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->graphics().empty());
}

} // namespace
} // namespace quorvent::standard::graph::waypointGraph
