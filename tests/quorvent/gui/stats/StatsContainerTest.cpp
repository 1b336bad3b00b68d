/*
 * Checks that graphs added to the container stack downwards by their height and that removing one
 * closes the gap.
 */
#include "quorvent/gui/stats/StatsContainer.h"

#include "quorvent/gui/stats/StatSampleUI.h"
#include "quorvent/tools/math/StatSample.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvent::gui::stats {
namespace {

TEST(StatsContainerTest, GraphsStackAndCloseGaps) {
    const tools::math::StatSample sample(10);
    std::vector<std::shared_ptr<StatSampleUI>> graphs;
    for (int i = 0; i < 3; ++i) {
        graphs.push_back(std::make_shared<StatSampleUI>(sample, 200, 45, "g"));
    }
    StatsContainer container;
    for (const auto& graph : graphs) {
        container.add(graph);
    }
    // Adding a graph that is already there must neither duplicate nor move it; the third stays at
    // 2 x 45 = 90.
    container.add(graphs[1]);
    EXPECT_EQ(container.graphs().size(), 3u);
    EXPECT_EQ(container.numChildren(), 3);
    EXPECT_EQ(graphs[2]->y(), 90);

    container.remove(graphs[1].get());
    // The second removal finds nothing and must change nothing.
    container.remove(graphs[1].get());
    EXPECT_EQ(graphs[2]->y(), 45);
    EXPECT_EQ(graphs[1]->parent(), nullptr);

    // A graph that returns goes to the bottom, not to its old place.
    container.add(graphs[1]);
    EXPECT_EQ(graphs[1]->y(), 90);

    container.removeAll();
    EXPECT_EQ(container.numChildren(), 0);
    // Clearing the container leaves the old position on the graph; it is set afresh by the next
    // add, which gives 0.
    EXPECT_EQ(graphs[2]->y(), 45);
    container.add(graphs[2]);
    EXPECT_EQ(graphs[2]->y(), 0);
}

} // namespace
} // namespace quorvent::gui::stats
