#include "quorvent/standard/graph/core/GraphManager.h"

#include "quorvent/standard/graph/freeRoaming/FreeRoamingGraph.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quorvent::standard::graph::core {
namespace {

using freeRoaming::FreeRoamingGraph;
using testsupport::parseXml;
using testsupport::RecordingLog;
using waypointGraph::WaypointGraph;

constexpr const char* twoNodes = R"(<item genre="Node" id="1"><x>0</x><y>0</y><z>0</z></item>)"
                                 R"(<item genre="Node" id="2"><x>5</x><y>0</y><z>0</z></item>)"
                                 R"(<item genre="Segment"><node1>1</node1><node2>2</node2></item>)";

class GraphManagerTest : public testing::Test {
protected:
    // Hands every graph wrapper of a scene to the manager, as the scene does.
    bool loadScene(const std::string& wrappers) {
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

    static std::string graphItem(const std::string& attributes, const std::string& items) {
        return R"(<item genre="Graph" name="kept apart")" + attributes + ">" + items + "</item>";
    }

    RecordingLog log;
    pugi::xml_document document;
    GraphManager manager;
};

TEST_F(GraphManagerTest, graphsReadFromASceneAreNamedInTheOrderOfTheirItems) {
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

TEST_F(GraphManagerTest, aThirdGraphCalledGraphTakesTheNextFreeSuffix) {
    ASSERT_TRUE(loadScene(wrapper(graphItem("", twoNodes) + graphItem("", twoNodes))));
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

TEST_P(GraphManagerKinds, comeFromTheFreeRoamingAttribute) {
    ASSERT_TRUE(loadScene(wrapper(graphItem(GetParam().attributes, twoNodes))));
    const auto graph = manager.getGraph("graph");
    ASSERT_TRUE(graph);
    const auto* area = dynamic_cast<FreeRoamingGraph*>(graph.get());
    EXPECT_EQ(area != nullptr, GetParam().freeRoaming) << GetParam().attributes;
    EXPECT_EQ(graph->type == GraphType::freeRoaming, GetParam().freeRoaming);
    if (area != nullptr) {
        EXPECT_EQ(area->getOffset(), GetParam().offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphManagerKinds,
                         testing::Values(Kind{R"( freeRoaming="1")", true, 0},
                                         Kind{R"( freeRoaming="1" width="64.5px")", true, 64.5},
                                         Kind{R"( freeRoaming="true")", false, 0}, Kind{"", false, 0}));

TEST_F(GraphManagerTest, aWidthThatIsNoNumberIsReadAsNaNWithAWarning) {
    ASSERT_TRUE(loadScene(wrapper(graphItem(R"( freeRoaming="1" width="wide")", twoNodes))));
    const auto* area = dynamic_cast<FreeRoamingGraph*>(manager.getGraph("graph").get());
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(std::isnan(area->getOffset()));
    EXPECT_TRUE(log.mentions("warning", R"(Graph item: width "wide" is not a number, read as NaN)"));
}

TEST_F(GraphManagerTest, aGraphItemNotStartingWithANodeHoldsOneGraphPerChild) {
    ASSERT_TRUE(loadScene(wrapper(graphItem(R"( freeRoaming="1")",
                                            std::string(R"(<nested>)") + twoNodes + "</nested><nested/>"))));
    const auto first = manager.getGraph("graph");
    const auto second = manager.getGraph("graph_0");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->getNb(), 2);
    EXPECT_EQ(second->getNb(), 0);
    EXPECT_EQ(first->type, GraphType::freeRoaming);
}

TEST_F(GraphManagerTest, anEmptyGraphItemBuildsNothing) {
    ASSERT_TRUE(loadScene(wrapper(graphItem("", "  "))));
    EXPECT_FALSE(manager.getGraph("graph"));
}

TEST_F(GraphManagerTest, aGraphItemThatCannotBeReadStopsTheReadingAndKeepsEarlierGraphs) {
    EXPECT_FALSE(loadScene(wrapper(graphItem("", twoNodes) +
                                   graphItem("", R"(<item genre="Node"><x>1</x></item>)")) +
                           wrapper(graphItem("", twoNodes))));
    EXPECT_TRUE(manager.getGraph("graph"));
    EXPECT_FALSE(manager.getGraph("graph_0"));
    EXPECT_TRUE(log.mentions("error", "Graph node without id has no \"y\" coordinate"));
    EXPECT_TRUE(log.mentions("error", "Graph item not read"));
    EXPECT_TRUE(log.mentions("error", "Graph items after the one that failed are not read"));
}

TEST_F(GraphManagerTest, renamingToANameInUseAddsASuffix) {
    const auto a = std::make_shared<WaypointGraph>("hall");
    const auto b = std::make_shared<WaypointGraph>("yard");
    manager.add(a);
    manager.add(b);
    manager.setGraphName(b, "hall");
    EXPECT_EQ(b->name, "hall_0");
    EXPECT_EQ(manager.getGraph("hall"), a);
    EXPECT_EQ(manager.getGraph("hall_0"), b);
    EXPECT_FALSE(manager.getGraph("yard"));
}

TEST_F(GraphManagerTest, removingAGraphThatIsNotStoredLeavesTheOneOfTheSameName) {
    const auto stored = std::make_shared<WaypointGraph>("hall");
    manager.add(stored);
    const WaypointGraph stranger("hall");
    manager.remove(stranger);
    EXPECT_EQ(manager.getGraph("hall"), stored);
    manager.remove(*stored);
    EXPECT_FALSE(manager.getGraph("hall"));
}

} // namespace
} // namespace quorvent::standard::graph::core
