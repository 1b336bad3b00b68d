/*
 * Checks the base graph: how ids are given out, what removal does to links, and how nodes and
 * segments are read from XML and written back. An id of -1 asks for an automatic one, taken from a
 * counter that explicit ids push forward. Links are pointers between waypoints and do not depend
 * on ids, so a waypoint can be renumbered without losing them. Reading goes through the items in
 * document order; odd numbers and bad segments give warnings, while a missing genre or coordinate
 * fails the load.
 */
#include "quorvent/standard/graph/core/Graph.h"

#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/core/GraphType.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::graph::core {
namespace {

using testsupport::parseXml;
using testsupport::RecordingLog;
using testsupport::xmlText;
using WaypointPtr = Graph::WaypointPtr;

WaypointPtr waypoint(double x = 0, double y = 0) {
    return std::make_shared<Waypoint>(x, y, 0, -1);
}

// Ids come out in the order of the container, which is ascending and not the order of adding.
// Comparing the whole list therefore also shows that no further ids are held.
std::vector<std::int32_t> idsOf(const Graph& graph) {
    std::vector<std::int32_t> ids;
    for (const auto& [id, wp] : graph.getWaypoints()) {
        ids.push_back(id);
    }
    return ids;
}

// The index values are pinned, so inserting or reordering kinds shows up here.
TEST(GraphType, ValuesKeepTheirOrderAndNames) {
    EXPECT_EQ(GraphType::undefined.index(), 0);
    EXPECT_EQ(GraphType::waypointGraph.index(), 1);
    EXPECT_EQ(GraphType::freeRoaming.index(), 2);
    EXPECT_EQ(GraphType::freeRoaming.toString(), "freeRoaming");
    EXPECT_EQ(GraphType::waypointGraph.name(), "waypointGraph");
    EXPECT_FALSE(GraphType::undefined == GraphType::freeRoaming);
}

TEST(GraphIds, AutomaticIdsStartAtZeroAndPassExplicitOnes) {
    Graph graph(GraphType::undefined, "");
    std::vector<WaypointPtr> added;
    // The first two get 0 and 1. The explicit 5 moves the counter past itself, so the last gets 6,
    // and 2 to 4 stay unused.
    for (const std::int32_t id : {-1, -1, 5, -1}) {
        added.push_back(waypoint());
        graph.add(added.back(), id);
    }
    EXPECT_EQ(added[0]->id, 0);
    EXPECT_EQ(added[1]->id, 1);
    EXPECT_EQ(added[2]->id, 5);
    EXPECT_EQ(added[3]->id, 6);
    EXPECT_EQ(graph.getNb(), 4);
}

TEST(GraphIds, ATakenIdMovesItsHolderWithItsLinks) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr former = waypoint(1);
    const WaypointPtr linked = waypoint(2);
    graph.add(former, 3);
    graph.add(linked, 4);
    Graph::addEdge(*former, *linked);
    const WaypointPtr newcomer = waypoint(9);
    // Id 3 is held by former, which gives way and takes the next automatic id. With 3 and 4 used
    // that is 5. The newcomer gets exactly the id it asked for.
    graph.add(newcomer, 3);

    EXPECT_EQ(graph.get(3), newcomer);
    EXPECT_EQ(former->id, 5);
    EXPECT_EQ(graph.get(5), former);
    EXPECT_EQ(linked->getNeighbours(), (std::vector<Waypoint*>{former.get()}));
}

TEST(GraphIds, AddingTheHeldWaypointAgainUnderItsIdChangesNothing) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr wp = waypoint();
    graph.add(wp, 2);
    // The holder of id 2 is the waypoint being added, so it must not be treated as a clash and
    // moved to another id.
    graph.add(wp, 2);
    EXPECT_EQ(idsOf(graph), (std::vector<std::int32_t>{2}));
}

TEST(GraphIds, TheCounterWrapsToTheLowestFreeId) {
    Graph graph(GraphType::undefined, "");
    // After maxWpId - 1 the counter has no room left and starts again from 0. It skips 0 and 1 and
    // gives 2, then skips 3 and gives 4.
    for (const std::int32_t id : {0, 1, 3, Graph::maxWpId - 1}) {
        graph.add(waypoint(), id);
    }
    EXPECT_EQ(graph.addWithAutoId(waypoint()), 2);
    EXPECT_EQ(graph.addWithAutoId(waypoint()), 4);
}

TEST(GraphIds, ExplicitIdsUpToTheIntLimitDoNotOverflowTheCounter) {
    // One more than the largest 32-bit int would be signed overflow, which is undefined in C++.
    // Both limits must instead send the counter back to 0.
    for (const std::int32_t highest : {Graph::maxWpId, std::numeric_limits<std::int32_t>::max()}) {
        Graph graph(GraphType::undefined, "");
        graph.add(waypoint(), highest);
        EXPECT_EQ(graph.addWithAutoId(waypoint()), 0) << highest;
        EXPECT_EQ(graph.addWithAutoId(waypoint()), 1) << highest;
        EXPECT_EQ(graph.getNb(), 3);
    }
}

TEST(GraphIds, GetIdFindsTheVeryObjectEvenWhenItsIdFieldWasChanged) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr wp = waypoint();
    graph.add(wp, 4);
    // The field is public and may drift from the key. The lookup compares addresses and returns
    // the key, so it still gives 4. A different object with the same coordinates and id 4 gives
    // -1.
    wp->id = 9;
    EXPECT_EQ(graph.getId(*wp), 4);
    EXPECT_EQ(graph.getId(Waypoint(0, 0, 0, 4)), -1);
    EXPECT_EQ(graph.get(7), nullptr);
}

TEST(GraphRemoval, EveryOtherWaypointForgetsTheRemovedOneWhichKeepsItsList) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr a = waypoint();
    const WaypointPtr b = waypoint();
    const WaypointPtr c = waypoint();
    for (const WaypointPtr& wp : {a, b, c}) {
        graph.add(wp, -1);
    }
    Graph::addEdge(*a, *b);
    Graph::addEdge(*b, *c);
    // The graph gives up its share of b here, but the local pointer keeps b alive, so its list can
    // still be read below. Only links towards b are cut; those from b to a and c stay.
    graph.removeWithId(b->id);

    EXPECT_EQ(graph.getNb(), 2);
    EXPECT_EQ(a->getNeighboursNb(), 0);
    EXPECT_EQ(c->getNeighboursNb(), 0);
    EXPECT_EQ(b->getNeighbours(), (std::vector<Waypoint*>{a.get(), c.get()}));
}

TEST(GraphRemoval, AWaypointOutsideTheGraphKeepsItsLinkToTheRemovedOne) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr held = waypoint();
    graph.add(held, -1);
    Waypoint outside(0, 0, 0, -1);
    // This waypoint links to a held one without being in the graph. Removal visits only the
    // graph's own waypoints, so this link survives, and the local pointer to the removed one keeps
    // it valid.
    Graph::addEdge(outside, *held);
    graph.remove(*held);
    EXPECT_EQ(outside.getNeighbours(), (std::vector<Waypoint*>{held.get()}));
}

TEST(GraphRemoval, RemovingAWaypointThatIsNotHeldDoesNothing) {
    Graph graph(GraphType::undefined, "");
    const WaypointPtr held = waypoint();
    graph.add(held, 0);
    // It has the same coordinates and id as the held waypoint, so only a comparison of the objects
    // themselves tells the two apart.
    const Waypoint stranger(0, 0, 0, 0);
    graph.remove(stranger);
    graph.removeWithId(12);
    EXPECT_EQ(graph.get(0), held);
}

TEST(GraphRemoval, BreakEdgeUnlinksBothEnds) {
    Waypoint a(0, 0, 0, -1);
    Waypoint b(1, 0, 0, -1);
    Graph::addEdge(a, b);
    Graph::breakEdge(a, b);
    EXPECT_EQ(a.getNeighboursNb(), 0);
    EXPECT_EQ(b.getNeighboursNb(), 0);
}

// The base class has no way of searching, so even with a waypoint in it the answers are an empty
// route and no point.
TEST(GraphBase, AnswersNoRouteAndNoNearestPoint) {
    Graph graph(GraphType::undefined, "");
    graph.add(waypoint(), -1);
    const iso::scene::SceneParameters scene;
    EXPECT_TRUE(graph.getShortestPath(scene, {0, 0}, {5, 5}).empty());
    EXPECT_FALSE(graph.getNearestPoint(scene, {0, 0}));
}

TEST(GraphBase, DeleteLeavesTheGraphAsItIs) {
    Graph graph(GraphType::undefined, "g");
    const auto a = waypoint();
    const auto b = waypoint();
    graph.add(a, 3);
    graph.add(b, -1);
    Graph::addEdge(*a, *b);
    // On the base class this call drops neither waypoints, nor ids, nor links.
    graph.deleteGraph();
    EXPECT_EQ(graph.getNb(), 2);
    EXPECT_EQ(graph.get(3), a);
    EXPECT_EQ(a->getNeighbours(), std::vector<Waypoint*>{b.get()});
}

// Node and Segment items read the same way in both graph kinds.
class GraphItems : public testing::Test {
protected:
    // The tree is parsed into the member document, which outlives the call, and the graph is read
    // from its root item.
    bool load(std::string_view text) { return graph.load(parseXml(document, text)); }

    RecordingLog log;
    pugi::xml_document document;
    waypointGraph::WaypointGraph graph;
};

TEST_F(GraphItems, NodesWithoutIdGetTheNextAutomaticIdInDocumentOrder) {
    ASSERT_TRUE(load(R"(<item genre="Graph">
        <item genre="Node"><x>1</x><y>2</y><z>3</z></item>
        <item genre="Node" id="4"><x>1.5</x><y>-2e1</y><z>0x10</z></item>
        <item genre="Node"><x>0</x><y>0</y><z>0</z></item>
    </item>)"));
    // The first node gets 0, the second states 4, and the third follows on from that with 5.
    EXPECT_EQ(idsOf(graph), (std::vector<std::int32_t>{0, 4, 5}));
    const WaypointPtr four = graph.get(4);
    EXPECT_EQ(four->x, 1.5);
    EXPECT_EQ(four->y, -20);
    // Coordinates are read like parseFloat: "0x10" is the number 0.
    EXPECT_EQ(four->z, 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GraphItems, IdTextWithoutANumberReadsAsZeroWithAWarning) {
    ASSERT_TRUE(load(R"(<item><item genre="Node" id="abc"><x>1</x><y>2</y><z>3</z></item></item>)"));
    EXPECT_EQ(idsOf(graph), (std::vector<std::int32_t>{0}));
    // The byte offset is where the element's name starts: the outer tag fills bytes 0 to 5, the
    // next bracket is byte 6, and the name begins at 7.
    EXPECT_TRUE(log.contains("warning", R"(Graph item: node id "abc" is not a number, read as 0 (at byte 7))"));
}

TEST_F(GraphItems, IdsAreReadLikeParseIntAndWrappedToInt) {
    // Leading blanks and trailing text are dropped, so " 12px" is 12, and 0x1F is read as
    // hexadecimal 31. 4294967298 is 2^32 + 2 and wraps to 2. None of these gives a warning, since
    // each text starts with a number.
    ASSERT_TRUE(load(R"(<item>
        <item genre="Node" id=" 12px"><x>0</x><y>0</y><z>0</z></item>
        <item genre="Node" id="0x1F"><x>0</x><y>0</y><z>0</z></item>
        <item genre="Node" id="4294967298"><x>0</x><y>0</y><z>0</z></item>
    </item>)"));
    EXPECT_EQ(idsOf(graph), (std::vector<std::int32_t>{2, 12, 31}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GraphItems, ACoordinateThatIsNoNumberReadsAsNaNWithAWarning) {
    // A bad number does not fail the load as a missing coordinate does. The node is stored with
    // NaN in x.
    ASSERT_TRUE(load(R"(<item><item genre="Node" id="2"><x>east</x><y>2</y><z>3</z></item></item>)"));
    EXPECT_TRUE(std::isnan(graph.get(2)->x));
    EXPECT_TRUE(log.mentions("warning", R"(Graph node "2": "x" is not a number ("east"), read as NaN)"));
}

struct MalformedItem {
    const char* label;
    const char* xml;
    const char* message;
};

class GraphMalformedItems : public GraphItems, public testing::WithParamInterface<MalformedItem> {};

TEST_P(GraphMalformedItems, FailTheLoadWithAnError) {
    EXPECT_FALSE(load(GetParam().xml));
    EXPECT_TRUE(log.mentions("error", GetParam().message)) << GetParam().label;
}

// A z holding only blanks counts as missing, just like an absent y. The message names the node by
// its id, or says that it has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphMalformedItems,
    testing::Values(MalformedItem{"no genre", R"(<item><item><x>1</x></item></item>)",
                                  "Graph item holds an item without \"genre\""},
                    MalformedItem{"no y", R"(<item><item genre="Node" id="3"><x>1</x><z>3</z></item></item>)",
                                  "Graph node \"3\" has no \"y\" coordinate"},
                    MalformedItem{"empty z", R"(<item><item genre="Node"><x>1</x><y>1</y><z>  </z></item></item>)",
                                  "Graph node without id has no \"z\" coordinate"}),
    [](const testing::TestParamInfo<MalformedItem>& info) {
        std::string name = info.param.label;
        // GoogleTest does not accept spaces in the names of parameterised tests.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(GraphItems, SegmentsNamingMissingNodesOrOneNodeTwiceAreSkippedWithAWarning) {
    // The first segment names nodes that appear only further down, so it is skipped even though
    // both exist in the end. The last one lacks node1, whose empty text is read as 0.
    ASSERT_TRUE(load(R"(<item>
        <item genre="Segment"><node1>0</node1><node2>1</node2></item>
        <item genre="Node" id="0"><x>0</x><y>0</y><z>0</z></item>
        <item genre="Node" id="1"><x>1</x><y>0</y><z>0</z></item>
        <item genre="Segment"><node1>0</node1><node2>7</node2></item>
        <item genre="Segment"><node1>1</node1><node2>1</node2></item>
        <item genre="Segment"><node2>1</node2></item>
    </item>)"));
    EXPECT_TRUE(log.mentions("warning", R"(Graph segment "0"-"1" skipped: no node "0")"));
    EXPECT_TRUE(log.mentions("warning", R"(Graph segment "0"-"7" skipped: no node "7")"));
    EXPECT_TRUE(log.mentions("warning", R"(Graph segment "1"-"1" skipped: a node cannot link to itself)"));
    EXPECT_TRUE(log.mentions("warning", R"(Graph item: segment node1 "" is not a number, read as 0)"));
    // The last one, read as 0-1, is the only link.
    EXPECT_EQ(graph.get(0)->getNeighbours(), (std::vector<Waypoint*>{graph.get(1).get()}));
    EXPECT_EQ(graph.get(1)->getNeighboursNb(), 1);
}

TEST_F(GraphItems, ItemsOfOtherGenresAndOtherElementsArePassedOver) {
    // Neither an element with another tag nor an item of another genre fails the load, although an
    // item with no genre at all does.
    ASSERT_TRUE(load(R"(<item><camera/><item genre="Camera"><x>1</x></item>
        <item genre="Node"><x>1</x><y>2</y><z>3</z></item></item>)"));
    EXPECT_EQ(graph.getNb(), 1);
}

TEST(GraphWriting, WritesNodesInIdOrderWithShortestNumbers) {
    Graph graph(GraphType::undefined, "hall");
    // Id 7 is added before id 2 to show that writing follows ids. Numbers use the fewest digits
    // that give the same value back, so 0.1 stays "0.1", and 1e21 is written as "1e+21".
    graph.add(std::make_shared<Waypoint>(0.1, -2, 1e21, -1), 7);
    graph.add(std::make_shared<Waypoint>(3, 4.5, 0, -1), 2);
    pugi::xml_document document;
    graph.saveXML(document);
    EXPECT_EQ(xmlText(document.document_element()),
              R"(<item genre="Graph" name="hall">)"
              R"(<item genre="Node" id="2"><x>3</x><y>4.5</y><z>0</z></item>)"
              R"(<item genre="Node" id="7"><x>0.1</x><y>-2</y><z>1e+21</z></item></item>)");
}

} // namespace
} // namespace quorvent::standard::graph::core
