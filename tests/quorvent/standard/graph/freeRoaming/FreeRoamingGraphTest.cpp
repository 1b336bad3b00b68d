/*
 * Exercises route finding on a plane with polygonal obstacles, from reading a graph out of XML to
 * queries, saving and debug drawing. Small helpers build the XML text for nodes, edges and
 * obstacles. The fixture loads that text into a fresh graph for each test, then asks for routes by
 * screen points and gets ground points back. Loading comes before querying, because it brings in
 * the obstacles and links the corners that see each other. Queries and saves are also checked for
 * what they leave behind: the live graph must keep its links and obstacles.
 */
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"

#include "platform/display/Sprite.h"
#include "platform/ecma/NumberToString.h"
#include "platform/text/TextField.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "support/PixelDrawing.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvent::standard::graph::freeRoaming {
namespace {

using core::Waypoint;
using platform::ecma::numberToString;
using testsupport::parseXml;
using testsupport::RecordingLog;
using testsupport::xmlText;
using tools::math::Point;
using tools::math::Point3D;

void expectPoint3D(const Point3D& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Height is fixed at 0, so the geometry in these tests lies flat on the ground.
std::string node(int id, double x, double y) {
    return R"(<item genre="Node" id=")" + numberToString(id) + R"("><x>)" + numberToString(x) + "</x><y>" +
           numberToString(y) + "</y><z>0</z></item>";
}

// Names its ends by id, so both nodes have to be present in the same graph text.
std::string segment(int a, int b) {
    return R"(<item genre="Segment"><node1>)" + numberToString(a) + "</node1><node2>" + numberToString(b) +
           "</node2></item>";
}

// A rectangle as a saved graph holds it: its corners, the obstacle and its edges.
std::string rectangle(int firstId, double left, double bottom, double width, double height, const std::string& name) {
    // Runs counterclockwise from the bottom left: firstId is bottom left, then bottom right, top
    // right and top left. Tests that ask for a corner by id depend on this order.
    const std::vector<std::pair<double, double>> corners{
        {left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}};
    std::string xml;
    std::string obstacle = R"(<item genre="Obstacle" name=")" + name + R"(">)";
    std::string edges;
    for (int i = 0; i < 4; ++i) {
        xml += node(firstId + i, corners[i].first, corners[i].second);
        obstacle += "<node>" + numberToString(firstId + i) + "</node>";
        // The remainder closes the ring: with firstId 10 the last edge runs from 13 back to 10.
        edges += segment(firstId + i, firstId + (i + 1) % 4);
    }
    // Nodes go first, so an id is defined before the obstacle and the edges refer to it.
    return xml + obstacle + "</item>" + edges;
}

// Starts at the second point, so an empty route or one of a single point measures 0.
double length(const std::vector<Point3D>& route) {
    double total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        total += route[i - 1].distanceTo(route[i]);
    }
    return total;
}

// An area seen from straight above: the screen point of (x, y, 0) is (x, -y).
class FreeRoamingGraphTest : public testing::Test {
protected:
    // The screen() helper and the literal screen points in the tests hold for this angle only.
    FreeRoamingGraphTest() { scene.setOrthoAngle(90); }

    // The parsed text lives in the fixture's document, since pugixml nodes are mere handles into
    // the document that owns them. The extra outer item gives the pieces the single root that XML
    // requires.
    bool load(const std::string& items) { return graph.load(parseXml(input, "<item>" + items + "</item>")); }

    static Point screen(double x, double y) { return {x, -y}; }

    // Takes ground coordinates for readability and converts them, because the query expects screen
    // points; the points that come back are on the ground again.
    std::vector<Point3D> route(double fromX, double fromY, double toX, double toY) {
        return graph.getShortestPath(scene, screen(fromX, fromY), screen(toX, toY));
    }

    // Asks the obstacles directly, without a path search. The two ends are temporaries that belong
    // to no obstacle, so neither can pass as a corner of one.
    bool blocked(const Point3D& a, const Point3D& b) const {
        return graph.obsManager.crossObstacle(Waypoint(a.x, a.y, a.z, -1), Waypoint(b.x, b.y, b.z, -1));
    }

    // A snapshot of who links to whom. Neighbour lists are copied in their order, so comparing two
    // snapshots shows a reordering as well as an added or lost link. Keys and entries are raw
    // pointers, meaningful while the graph keeps those waypoints.
    std::map<const Waypoint*, std::vector<Waypoint*>> links() const {
        std::map<const Waypoint*, std::vector<Waypoint*>> all;
        for (const auto& [id, wp] : graph.getWaypoints()) {
            all[wp.get()] = wp->getNeighbours();
        }
        return all;
    }

    RecordingLog log;
    iso::scene::SceneParameters scene;
    pugi::xml_document input;
    FreeRoamingGraph graph;
};

// Nothing is loaded, so the graph has no waypoints of its own and the route consists of the two
// query points. Ground y = 20 goes in as screen y = -20 and has to come back as 20.
TEST_F(FreeRoamingGraphTest, WithoutObstaclesTheRouteIsStraight) {
    const std::vector<Point3D> found = route(10, 20, 300, -40);
    ASSERT_EQ(found.size(), 2U);
    expectPoint3D(found[0], 10, 20, 0);
    expectPoint3D(found[1], 300, -40, 0);
}

TEST_F(FreeRoamingGraphTest, GoesAroundAnObstacleByItsCorners) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box")));
    const std::vector<Point3D> found = route(-50, 50, 150, 50);
    ASSERT_EQ(found.size(), 4U);
    // From (-50, 50) to a left corner is sqrt(50 * 50 + 50 * 50), about 70.71, then 100 along the
    // box, then 70.71 again. Going over the top or under the bottom costs the same, so the length
    // is checked and not which corners were taken.
    EXPECT_NEAR(length(found), 100 + 2 * std::sqrt(5000.0), 1e-9);
    // Each leg runs outside the box, along it or around it.
    const Obstacle& box = *graph.obsManager.obstacles[0];
    // The midpoint stands for the leg; for the middle leg it lies on the box's own edge, which
    // must not count as inside.
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_FALSE(box.isPointInside(found[i - 1].lerp(found[i], 0.5), true)) << i;
    }
}

TEST_F(FreeRoamingGraphTest, AQueryLeavesEveryWaypointWithItsNeighbours) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "a") + rectangle(10, 200, 0, 50, 50, "b")));
    // Taken after loading, because loading itself adds links. The query then links its start and
    // goal to the corners and has to undo that on both sides.
    const auto before = links();
    EXPECT_FALSE(route(-50, 50, 300, 20).empty());
    EXPECT_EQ(links(), before);
    // Four corners for each of two boxes; a start and goal left behind would make it 10.
    EXPECT_EQ(graph.getNb(), 8);
    // The links it made are kept, in pairs, for the debug view.
    const std::vector<FreeRoamingGraph::WaypointPtr>& remembered = graph.getSavedAddEdge();
    // Stops the test here if nothing was remembered, since the first entry is dereferenced below.
    ASSERT_FALSE(remembered.empty());
    EXPECT_EQ(remembered.size() % 2, 0U);
    expectPoint3D(*remembered[0], -50, 50, 0);
}

TEST_F(FreeRoamingGraphTest, AGoalInsideAnObstacleEndsBesideItsNearestEdge) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box")));
    // The goal is 3 inside the right edge x = 100. It is moved to 5 beyond that edge, x = 105,
    // which the start sees directly, so the route has two points.
    const std::vector<Point3D> found = route(150, 50, 97, 50);
    ASSERT_EQ(found.size(), 2U);
    expectPoint3D(found[1], 105, 50, 0);
}

TEST_F(FreeRoamingGraphTest, WhenBesideTheEdgeLeadsNowhereTheGoalLeavesTowardsTheStart) {
    // Beside the nearest edge of the first box lies inside the second.
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box") + rectangle(10, -20, 0, 19, 100, "wall")));
    // The goal (3, 50) would step out to (-5, 50), but the wall covers x from -20 to -1. The
    // second attempt follows the line to the start, which leaves the box at x = 100, and ends 10
    // beyond it at x = 110.
    const std::vector<Point3D> found = route(150, 50, 3, 50);
    ASSERT_EQ(found.size(), 2U);
    expectPoint3D(found[0], 150, 50, 0);
    expectPoint3D(found[1], 110, 50, 0);
}

TEST_F(FreeRoamingGraphTest, AStartThatCannotLeaveTheObstaclesFindsNoRoute) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box") + rectangle(10, -20, 0, 19, 100, "wall")));
    // The start gets no second attempt like the goal's: stepping out from (3, 50) lands at (-5,
    // 50) inside the wall, and the query gives an empty route.
    EXPECT_TRUE(route(3, 50, 150, 50).empty());
}

TEST_F(FreeRoamingGraphTest, TheNearestPointIsSteppedOutOfObstacles) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box")));
    // Ground (50, 96) is 4 below the top edge y = 100 and moves to y = 105. The answer is a screen
    // point again, hence -105.
    const std::optional<Point> inside = graph.getNearestPoint(scene, screen(50, 96));
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->x, 50, 1e-9);
    EXPECT_NEAR(inside->y, -105, 1e-9);
    // Outside the box a point comes back unchanged, even this close to an edge.
    const std::optional<Point> outside = graph.getNearestPoint(scene, screen(-7, 3));
    ASSERT_TRUE(outside);
    EXPECT_NEAR(outside->x, -7, 1e-9);
    EXPECT_NEAR(outside->y, -3, 1e-9);
}

// One case: the limit handed to the graph, as a squared length, and whether a route should then
// exist.
struct LinkLimit {
    // Zero and negative values mean no limit, as the first two cases expect a route.
    double maxSquaredDistance;
    bool found;
};

// Stands apart from the main fixture because the limit is a constructor argument, and that
// fixture's graph is built with the defaults.
class FreeRoamingLinkLimit : public testing::TestWithParam<LinkLimit> {};

TEST_P(FreeRoamingLinkLimit, KeepsQueriesFromLinkingFarWaypoints) {
    // Start and goal are 158 away from the nearest corners and cannot see each other.
    FreeRoamingGraph graph(0, "", GetParam().maxSquaredDistance);
    pugi::xml_document document;
    ASSERT_TRUE(graph.load(parseXml(document, "<item>" + rectangle(0, 0, 0, 100, 100, "box") + "</item>")));
    iso::scene::SceneParameters scene;
    scene.setOrthoAngle(90);
    // Screen y = -50 is ground y = 50, half way up the box, so the straight line is blocked and
    // the route depends on links to the corners.
    EXPECT_EQ(!graph.getShortestPath(scene, {-150, -50}, {250, -50}).empty(), GetParam().found);
}

// Start to corner is 150 * 150 + 50 * 50 = 25000 squared. 10000 therefore rules those links out,
// while 30000 lets them in.
INSTANTIATE_TEST_SUITE_P(Cases, FreeRoamingLinkLimit,
                         testing::Values(LinkLimit{-1, true}, LinkLimit{0, true}, LinkLimit{10000, false},
                                         LinkLimit{30000, true}));

TEST_F(FreeRoamingGraphTest, ReadingLinksTheCornersOfObstaclesThatSeeEachOther) {
    // The boxes stand 10 apart. Corner 1 at (10, 0) faces corner 4 at (20, 0), and no segment in
    // the text joins them, so a link between the two must come from loading.
    ASSERT_TRUE(load(rectangle(0, 0, 0, 10, 10, "left") + rectangle(4, 20, 0, 10, 10, "right")));
    ASSERT_EQ(graph.obsManager.obstacles.size(), 2U);
    EXPECT_EQ(graph.obsManager.obstacles[0]->name, "left");
    const std::vector<Waypoint*>& facing = graph.get(1)->getNeighbours();
    EXPECT_NE(std::find(facing.begin(), facing.end(), graph.get(4).get()), facing.end());
    // Two edges and at least one corner across.
    EXPECT_GT(graph.get(1)->getNeighboursNb(), 2);
}

// A missing first corner costs the obstacle its place, even though nodes 0 and 1 exist. A later
// missing corner costs just itself: the second obstacle loses 8 and keeps 0, 1 and 2. Its corners
// sit under differing tags, which shows that the tag name does not matter.
TEST_F(FreeRoamingGraphTest, ObstacleCornersNamingMissingNodesAreLeftOutWithAWarning) {
    ASSERT_TRUE(load(node(0, 0, 0) + node(1, 10, 0) + node(2, 10, 10) +
                     R"(<item genre="Obstacle" name="first"><node>9</node><node>0</node><node>1</node></item>)"
                     R"(<item genre="Obstacle"><n>0</n><node>8</node><p>1</p><node>2</node></item>)"));
    ASSERT_EQ(graph.obsManager.obstacles.size(), 1U);
    const Obstacle& kept = *graph.obsManager.obstacles[0];
    // An absent name attribute stays an empty optional and does not become an empty string.
    EXPECT_FALSE(kept.name);
    EXPECT_EQ(kept.getPointsCount(), 3);
    // (8, 2) lies below the diagonal of the triangle (0, 0), (10, 0), (10, 10). The answer also
    // depends on the bounding box, so loading must have computed it.
    EXPECT_TRUE(kept.isPointInside({8, 2, 0}, true));
    EXPECT_TRUE(log.mentions("warning", R"(Graph obstacle "first" skipped: its first corner "9" is no node)"));
    EXPECT_TRUE(log.mentions("warning", R"(Graph obstacle without name: corner "8" is no node, left out)"));
}

// Blank text between the tags is no corner. Unlike a corner that names a missing node, this is
// logged as an error and makes load() return false.
TEST_F(FreeRoamingGraphTest, AnObstacleWithoutCornersFailsTheLoad) {
    EXPECT_FALSE(load(node(0, 0, 0) + R"(<item genre="Obstacle" name="empty">  </item>)"));
    EXPECT_TRUE(log.mentions("error", R"(Graph obstacle "empty" has no corner)"));
}

TEST_F(FreeRoamingGraphTest, RemovingACornerTakesItOutOfItsObstacle) {
    ASSERT_TRUE(load(rectangle(0, 0, 0, 100, 100, "box")));
    // Shares ownership, so that the waypoint outlives its removal and can still be looked up
    // afterwards.
    const FreeRoamingGraph::WaypointPtr corner = graph.get(2);
    graph.remove(*corner);
    EXPECT_EQ(graph.obsManager.obstacles[0]->getPointsCount(), 3);
    EXPECT_FALSE(graph.obsManager.isWpOnAnyObstacles(*corner));
}

TEST_F(FreeRoamingGraphTest, WritesItsHeaderWithTheWidth) {
    // The width comes first and the name second. With no waypoints, saving gives the bare header
    // element.
    FreeRoamingGraph wide(12.5, "area");
    pugi::xml_document output;
    wide.saveXML(output);
    EXPECT_EQ(xmlText(output), R"(<item genre="Graph" name="area" freeRoaming="1" width="12.5"/>)");
    // The offset is the same number that was written as the width.
    EXPECT_EQ(wide.getOffset(), 12.5);
}

TEST_F(FreeRoamingGraphTest, SavingWritesEveryObstacleAndKeepsThemAll) {
    // Read from a file, the corners are linked across, so none is a plain closed chain any more.
    ASSERT_TRUE(load(rectangle(0, 0, 0, 10, 10, "left") + rectangle(4, 20, 0, 10, 10, "right")));
    // A disabled obstacle is still written, and its item carries no sign of the flag.
    graph.obsManager.obstacles[1]->enable = false;
    pugi::xml_document output;
    graph.saveXML(output);

    ASSERT_EQ(graph.obsManager.obstacles.size(), 2U);
    EXPECT_EQ(graph.obsManager.obstacles[0]->name, "left");
    EXPECT_FALSE(graph.obsManager.obstacles[1]->enable);
    // Passes through the left box at half height, which shows that the live obstacles still block
    // after the save.
    EXPECT_TRUE(blocked({-5, 5, 0}, {15, 5, 0}));
    std::vector<std::string> written;
    // The saved items also include nodes and segments; these are skipped, and the order among the
    // obstacles is kept.
    for (const pugi::xml_node& item : output.document_element().children("item")) {
        if (std::string(item.attribute("genre").value()) == "Obstacle") {
            written.push_back(xmlText(item));
        }
    }
    EXPECT_EQ(
        written,
        (std::vector<std::string>{
            R"(<item genre="Obstacle" name="left"><node>0</node><node>1</node><node>2</node><node>3</node></item>)",
            R"(<item genre="Obstacle" name="right"><node>4</node><node>5</node><node>6</node><node>7</node></item>)"}));
}

TEST_F(FreeRoamingGraphTest, ASavedGraphReadsBackTheSame) {
    // Node 8 belongs to no obstacle and has no segment, so a lone waypoint makes the round trip
    // too.
    ASSERT_TRUE(load(rectangle(0, 0, 0, 10, 10, "left") + rectangle(4, 20, 0, 10, 10, "right") + node(8, 50, 50)));
    pugi::xml_document first;
    graph.saveXML(first);
    FreeRoamingGraph reread;
    ASSERT_TRUE(reread.load(first.document_element()));
    pugi::xml_document second;
    reread.saveXML(second);
    // Two saves are compared instead of a save with the input, because loading adds links between
    // corners that the input does not hold.
    EXPECT_EQ(xmlText(second), xmlText(first));
    EXPECT_EQ(reread.obsManager.obstacles.size(), 2U);
    EXPECT_EQ(log.entries().size(), 0U);
}

// The file turns a closed chain into an obstacle; the live graph keeps walking through it.
TEST_F(FreeRoamingGraphTest, SavingWritesNewClosedChainsAsObstaclesAndLeavesTheGraphAsItIs) {
    // 3, 4 and 5 form a triangle, and the link from 5 to 6 is what keeps it from being a plain
    // ring.
    ASSERT_TRUE(load(node(3, 0, 0) + node(4, 10, 0) + node(5, 10, 10) + node(6, 40, 40) + segment(3, 4) +
                     segment(4, 5) + segment(5, 3) + segment(5, 6)));
    pugi::xml_document empty;
    graph.saveXML(empty);
    // 5 has three links, so no chain closes.
    EXPECT_EQ(empty.document_element().find_child_by_attribute("item", "genre", "Obstacle"), pugi::xml_node());

    // Leaves 3, 4 and 5 with two links each, so the walk from 3 returns to 3 and the chain becomes
    // an obstacle named after that id. The snapshot has to follow this, or the broken edge would
    // show up as a difference.
    core::Graph::breakEdge(*graph.get(5), *graph.get(6));
    const auto before = links();
    pugi::xml_document output;
    graph.saveXML(output);
    EXPECT_EQ(xmlText(output.document_element().find_child_by_attribute("item", "genre", "Obstacle")),
              R"(<item genre="Obstacle" name="obs::3"><node>3</node><node>4</node><node>5</node></item>)");
    EXPECT_TRUE(graph.obsManager.obstacles.empty());
    EXPECT_EQ(links(), before);
    // The walk crosses the edge from 3 to 4 and ends inside the triangle. It stays free because
    // the new obstacle went to the output and not to the live manager.
    EXPECT_FALSE(blocked({8, -3, 0}, {8, 5, 0}));
    EXPECT_EQ(route(8, -3, 8, 5).size(), 2U);

    // Reading the output back is what turns the chain into a blocking obstacle, enabled from the
    // start.
    FreeRoamingGraph reread;
    ASSERT_TRUE(reread.load(output.document_element()));
    ASSERT_EQ(reread.obsManager.obstacles.size(), 1U);
    EXPECT_TRUE(reread.obsManager.obstacles[0]->enable);
    EXPECT_EQ(reread.obsManager.obstacles[0]->getPointsCount(), 3);
}

// From 0 the walk goes 1, 2, 3, 4 and then 2 again without meeting 0. A walk that stopped only at
// its own start would circle there forever.
TEST_F(FreeRoamingGraphTest, AChainRunningIntoALoopAwayFromItsStartEndsWithoutAnObstacle) {
    std::vector<FreeRoamingGraph::WaypointPtr> wp;
    for (int id = 0; id < 6; ++id) {
        wp.push_back(std::make_shared<Waypoint>(id * 10, id % 2 * 10, 0, -1));
        graph.add(wp.back(), id);
    }
    // Adds one direction at a time, so a two-way link has to be listed from both ends.
    const auto link = [&](int from, std::initializer_list<int> to) {
        for (const int other : to) {
            wp[from]->linkTo(*wp[other]);
        }
    };
    // 0 walks on through 1 into the triangle 2-3-4, which 1 links to one way only.
    link(0, {1, 5});
    link(1, {0, 2});
    link(2, {3, 4});
    link(3, {2, 4});
    link(4, {3, 2});
    link(5, {0});
    const ObstacleManager written = graph.regenerateObstacles();
    // The triangle is found once, from 2, although 3 and 4 lie on the same ring.
    ASSERT_EQ(written.obstacles.size(), 1U);
    EXPECT_EQ(written.obstacles[0]->name, "obs::2");
}

// A multiset leaves the order of the children open but still notices a label drawn twice. A child
// that is no text field is reported as a failure and then passed over, so the null pointer is not
// followed.
std::multiset<std::string> labels(const platform::display::Sprite& drawing) {
    std::multiset<std::string> texts;
    for (const auto& child : drawing.children()) {
        const auto* label = dynamic_cast<const platform::text::TextField*>(child.get());
        EXPECT_NE(label, nullptr);
        if (label != nullptr) {
            texts.insert(label->text());
        }
    }
    return texts;
}

TEST_F(FreeRoamingGraphTest, DebugDrawingShowsObstaclesByStateNamesAndIds) {
    // Ground y from -40 to -10 is screen y from 10 to 40, which puts both boxes within the 120 by
    // 60 picture, with left edges at x = 10 and x = 60.
    ASSERT_TRUE(load(rectangle(1, 10, -40, 40, 30, "box") + rectangle(5, 60, -40, 30, 30, "other")));
    graph.obsManager.obstacles[1]->enable = false;

    const auto drawing = graph.debugDrawGraph(scene, nullptr, 0x0000FF);

    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(labels(*drawing), (std::multiset<std::string>{"box", "other", "id:1", "id:2", "id:3", "id:4", "id:5",
                                                            "id:6", "id:7", "id:8"}));
    const auto pixels = testsupport::render(*drawing, 120, 60);
    using testsupport::countColour;
    // The left edges, clear of the labels placed at the first corners.
    EXPECT_GT(countColour(*pixels, 5, 15, 15, 35, FreeRoamingGraph::enabledObstacleColour), 0);
    EXPECT_GT(countColour(*pixels, 55, 15, 65, 35, FreeRoamingGraph::disabledObstacleColour), 0);
    // The colour handed to the call must not turn up anywhere in the picture.
    EXPECT_EQ(countColour(*pixels, 0, 0, 120, 60, 0x0000FF), 0);
    // The graph's links between the obstacles are not drawn.
    EXPECT_EQ(countColour(*pixels, 52, 0, 58, 60, FreeRoamingGraph::enabledObstacleColour), 0);
    // No query has run on this graph, so there are no remembered links to draw.
    EXPECT_EQ(countColour(*pixels, 0, 0, 120, 60, FreeRoamingGraph::rememberedLinkColour), 0);
}

TEST_F(FreeRoamingGraphTest, DebugDrawingShowsTheLinksOfTheLastQuery) {
    ASSERT_TRUE(load(rectangle(1, 20, -40, 40, 30, "box")));
    // The query has to come before the drawing, because it is what fills the remembered links.
    ASSERT_FALSE(route(0, -25, 100, -25).empty());
    ASSERT_FALSE(graph.getSavedAddEdge().empty());

    const auto drawing = graph.debugDrawGraph(scene, nullptr, 0);

    const auto pixels = testsupport::render(*drawing, 120, 60);
    // Sampled left and right of the box, which covers x from 20 to 60, so the links of the start
    // and of the goal are seen separately and away from the outline.
    EXPECT_GT(testsupport::countColour(*pixels, 0, 15, 15, 35, FreeRoamingGraph::rememberedLinkColour), 0);
    EXPECT_GT(testsupport::countColour(*pixels, 65, 15, 100, 35, FreeRoamingGraph::rememberedLinkColour), 0);
}

TEST_F(FreeRoamingGraphTest, DebugDrawingPassesOverAnObstacleWithoutCorners) {
    // Put straight into the list with a name but no corners. There is no first corner to place the
    // name at, so neither a label nor an outline may appear.
    graph.obsManager.obstacles.push_back(std::make_unique<Obstacle>("empty"));

    const auto drawing = graph.debugDrawGraph(scene, nullptr, 0);

    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->numChildren(), 0);
    EXPECT_TRUE(drawing->graphics().empty());
}

} // namespace
} // namespace quorvent::standard::graph::freeRoaming
