/*
 * Checks how graphs get from scene XML into the manager, how they are named there, and how they
 * are drawn. A scene holds wrapper items, each wrapper holds graph items, and those hold the nodes
 * and segments. Names are the keys of the manager, so loading, adding and renaming all have to
 * settle clashes with a numbered suffix. Loading stops at the first graph that fails, while graphs
 * stored before it stay. The drawing tests fix the random numbers so that the colours can be
 * foretold.
 */
#include "quorvent/standard/graph/core/GraphManager.h"

#include "platform/display/Sprite.h"
#include "quorvent/iso/scene/SceneParameters.h"
#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "support/PixelDrawing.h"
#include "support/RecordingLog.h"
#include "support/ScopedRandom.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::graph::core {
namespace {

using freeRoaming::FreeRoamingGraph;
using testsupport::parseXml;
using testsupport::RecordingLog;
using waypointGraph::WaypointGraph;

// The segment comes after both nodes because a segment can only link nodes that have already been
// read.
constexpr const char* twoNodes = R"(<item genre="Node" id="1"><x>0</x><y>0</y><z>0</z></item>)"
                                 R"(<item genre="Node" id="2"><x>5</x><y>0</y><z>0</z></item>)"
                                 R"(<item genre="Segment"><node1>1</node1><node2>2</node2></item>)";

class GraphManagerTest : public testing::Test {
protected:
    // Hands every graph wrapper of a scene to the manager, as the scene does.
    bool loadScene(const std::string& wrappers) {
        // Items of another genre are passed over, and the first wrapper that fails ends the loop,
        // so wrappers after it never reach the manager.
        for (const pugi::xml_node& item : parseXml(document, "<scene>" + wrappers + "</scene>").children("item")) {
            if (std::string(item.attribute("genre").value()) == "Graph" && !manager.loadGraphs(item)) {
                return false;
            }
        }
        return true;
    }

    static std::string wrapper(const std::string& graphItems) {
        return R"(<item genre="Graph" freeRoaming="0">)" + graphItems + "</item>";
    }

    // The attributes are pasted straight after the closing quote of the name, so a non-empty
    // string must begin with a space.
    static std::string graphItem(const std::string& attributes, const std::string& items) {
        return R"(<item genre="Graph" name="kept apart")" + attributes + ">" + items + "</item>";
    }

    RecordingLog log;
    // The pugixml nodes handed to the manager are only handles into this document, so it has to
    // stay alive while they are read.
    pugi::xml_document document;
    GraphManager manager;
};

TEST_F(GraphManagerTest, GraphsReadFromASceneAreNamedInTheOrderOfTheirItems) {
    // Numbering runs on across wrappers: the first one gives "graph" and "graph_0", the second
    // gives "graph_1". The camera item between them takes no number, and the name attribute of the
    // items is ignored.
    ASSERT_TRUE(loadScene(wrapper(graphItem("", twoNodes) + graphItem("", twoNodes)) + "<item genre=\"Camera\"/>" +
                          wrapper(graphItem("", twoNodes))));
    const auto first = manager.getGraph("graph");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getNb(), 2);
    EXPECT_TRUE(manager.getGraph("graph_0"));
    EXPECT_TRUE(manager.getGraph("graph_1"));
    EXPECT_FALSE(manager.getGraph("kept apart"));
    EXPECT_FALSE(manager.getGraph("graph_2"));
}

TEST_F(GraphManagerTest, AThirdGraphCalledGraphTakesTheNextFreeSuffix) {
    ASSERT_TRUE(loadScene(wrapper(graphItem("", twoNodes) + graphItem("", twoNodes))));
    // "graph" and "graph_0" are taken, so the suffix becomes 1. The manager writes the new name
    // into the graph itself, which keeps its name equal to its key.
    const auto third = std::make_shared<WaypointGraph>("graph");
    EXPECT_TRUE(manager.add(third));
    EXPECT_EQ(third->name, "graph_1");
    EXPECT_EQ(manager.getGraph("graph_1"), third);
}

struct Kind {
    const char* attributes;
    bool freeRoaming;
    double offset;
};

class GraphManagerKinds : public GraphManagerTest, public testing::WithParamInterface<Kind> {};

TEST_P(GraphManagerKinds, ComeFromTheFreeRoamingAttribute) {
    ASSERT_TRUE(loadScene(wrapper(graphItem(GetParam().attributes, twoNodes))));
    const auto graph = manager.getGraph("graph");
    ASSERT_TRUE(graph);
    const auto* area = dynamic_cast<FreeRoamingGraph*>(graph.get());
    EXPECT_EQ(area != nullptr, GetParam().freeRoaming) << GetParam().attributes;
    EXPECT_EQ(graph->type == GraphType::freeRoaming, GetParam().freeRoaming);
    // The offset is compared only for free roaming graphs; in the other rows the number is a
    // filler.
    if (area != nullptr) {
        EXPECT_EQ(area->getOffset(), GetParam().offset);
    }
}

// Only the value "1" makes a graph free roaming, "true" does not. A width with a unit is read up
// to the unit, so "64.5px" gives 64.5, and a missing width gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, GraphManagerKinds,
                         testing::Values(Kind{R"( freeRoaming="1")", true, 0},
                                         Kind{R"( freeRoaming="1" width="64.5px")", true, 64.5},
                                         Kind{R"( freeRoaming="true")", false, 0}, Kind{"", false, 0}));

TEST_F(GraphManagerTest, AWidthThatIsNoNumberIsReadAsNaNWithAWarning) {
    ASSERT_TRUE(loadScene(wrapper(graphItem(R"( freeRoaming="1" width="wide")", twoNodes))));
    const auto* area = dynamic_cast<FreeRoamingGraph*>(manager.getGraph("graph").get());
    ASSERT_NE(area, nullptr);
    // NaN is unequal even to itself, so an equality check could never pass here.
    EXPECT_TRUE(std::isnan(area->getOffset()));
    EXPECT_TRUE(log.mentions("warning", R"(Graph item: width "wide" is not a number, read as NaN)"));
}

// The first child here is not a node, so each child element becomes a graph of its own. The empty
// one still counts and takes the name "graph_0" with no waypoints. The kind comes from the
// attributes of the enclosing item.
TEST_F(GraphManagerTest, AGraphItemNotStartingWithANodeHoldsOneGraphPerChild) {
    ASSERT_TRUE(loadScene(
        wrapper(graphItem(R"( freeRoaming="1")", std::string(R"(<nested>)") + twoNodes + "</nested><nested/>"))));
    const auto first = manager.getGraph("graph");
    const auto second = manager.getGraph("graph_0");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->getNb(), 2);
    EXPECT_EQ(second->getNb(), 0);
    EXPECT_EQ(first->type, GraphType::freeRoaming);
}

TEST_F(GraphManagerTest, AnEmptyGraphItemBuildsNothing) {
    ASSERT_TRUE(loadScene(wrapper(graphItem("", "  "))));
    EXPECT_FALSE(manager.getGraph("graph"));
}

TEST_F(GraphManagerTest, AGraphItemThatCannotBeReadStopsTheReadingAndKeepsEarlierGraphs) {
    // The second item fails because its node has neither y nor id. With "graph_0" absent, neither
    // that item nor the good graph in the next wrapper was stored.
    EXPECT_FALSE(loadScene(wrapper(graphItem("", twoNodes) + graphItem("", R"(<item genre="Node"><x>1</x></item>)")) +
                           wrapper(graphItem("", twoNodes))));
    EXPECT_TRUE(manager.getGraph("graph"));
    EXPECT_FALSE(manager.getGraph("graph_0"));
    EXPECT_TRUE(log.mentions("error", "Graph node without id has no \"y\" coordinate"));
    EXPECT_TRUE(log.mentions("error", "Graph item not read"));
    EXPECT_TRUE(log.mentions("error", "Graph items after the one that failed are not read"));
}

TEST_F(GraphManagerTest, RenamingToANameInUseAddsASuffix) {
    const auto a = std::make_shared<WaypointGraph>("hall");
    const auto b = std::make_shared<WaypointGraph>("yard");
    manager.add(a);
    manager.add(b);
    // The graph must move to its new key and leave the old one, otherwise "yard" would still lead
    // to it.
    manager.setGraphName(b, "hall");
    EXPECT_EQ(b->name, "hall_0");
    EXPECT_EQ(manager.getGraph("hall"), a);
    EXPECT_EQ(manager.getGraph("hall_0"), b);
    EXPECT_FALSE(manager.getGraph("yard"));
}

TEST_F(GraphManagerTest, RemovingAGraphThatIsNotStoredLeavesTheOneOfTheSameName) {
    const auto stored = std::make_shared<WaypointGraph>("hall");
    manager.add(stored);
    // It shares only its name with the stored graph. Removal has to compare the object, or this
    // call would drop the wrong one.
    const WaypointGraph stranger("hall");
    manager.remove(stranger);
    EXPECT_EQ(manager.getGraph("hall"), stored);
    manager.remove(*stored);
    EXPECT_FALSE(manager.getGraph("hall"));
}

TEST(GraphManagerShowGraphs, WithNoGraphTheresNothingToShow) {
    GraphManager manager;
    EXPECT_TRUE(manager.showGraphs(iso::scene::SceneParameters(), nullptr).empty());
}

// A waypoint graph with one segment along screen row y.
std::shared_ptr<WaypointGraph> rowGraph(const std::string& name, double y) {
    auto graph = std::make_shared<WaypointGraph>(name);
    auto a = std::make_shared<Waypoint>(10, -y, 0, -1);
    auto b = std::make_shared<Waypoint>(90, -y, 0, -1);
    graph->add(a, -1);
    graph->add(b, -1);
    // Neighbours are raw pointers, so the graph must already share ownership of both waypoints, or
    // they would dangle once the local pointers go.
    Graph::addEdge(*a, *b);
    return graph;
}

// Sorted without regard to case the order is A, b, C, d, which are the indices used below. "C" is
// a plain Graph with nothing to draw, yet it keeps its slot as a null entry, so indices still
// match the sorted names.
TEST(GraphManagerShowGraphs, DrawsByNameIgnoringCaseEachInADrawnColour) {
    iso::scene::SceneParameters scene;
    scene.setOrthoAngle(90);
    GraphManager manager;
    manager.add(rowGraph("b", 20));
    manager.add(std::make_shared<Graph>(GraphType::undefined, "C"));
    manager.add(rowGraph("A", 10));
    manager.add(rowGraph("d", 40));
    // One number is drawn per graph and multiplied by 0xFFFFFF, with the fraction dropped: 0.5
    // gives 0x7FFFFF and 0.25 gives 0x3FFFFF. The 0.9 is used up by "C" although it draws nothing,
    // so "d" gets 0.75, which is 0xBFFFFF.
    testsupport::ScopedRandom random({0.5, 0.25, 0.9, 0.75});

    const auto drawings = manager.showGraphs(scene, nullptr);

    ASSERT_EQ(drawings.size(), 4u);
    EXPECT_EQ(drawings[2], nullptr);
    const std::vector<std::pair<std::size_t, std::uint32_t>> expected{{0, 0x7FFFFF}, {1, 0x3FFFFF}, {3, 0xBFFFFF}};
    // The 0 stands in the slot of the graph without a drawing and is never used as a row.
    const std::vector<int> rows{10, 20, 0, 40};
    for (const auto& [index, colour] : expected) {
        ASSERT_NE(drawings[index], nullptr);
        const auto pixels = testsupport::render(*drawings[index], 100, 50);
        const int row = rows[index];
        EXPECT_GT(testsupport::countColour(*pixels, 0, row - 1, 100, row + 1, colour), 0) << index;
        EXPECT_EQ(testsupport::countColour(*pixels, 0, 0, 100, row - 2, colour), 0) << index;
    }
}

} // namespace
} // namespace quorvent::standard::graph::core
