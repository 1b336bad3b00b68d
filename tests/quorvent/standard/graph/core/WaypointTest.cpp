/*
 * Checks a waypoint's links, above all that no pointer to a destroyed waypoint is left behind.
 * Each waypoint keeps its neighbours and also the waypoints that link to it. The second list lets
 * a waypoint that goes away cut links it does not itself hold.
 */
#include "quorvent/standard/graph/core/Waypoint.h"

#include "quorvent/standard/graph/core/Graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quorvent::standard::graph::core {
namespace {

// Costs start as NaN, so a waypoint no search has reached differs from one with cost 0.
TEST(Waypoint, StartsWithUnknownSearchCostsAndTheGivenId) {
    const Waypoint wp(1, 2, 3, -1);
    EXPECT_EQ(wp.id, -1);
    EXPECT_TRUE(std::isnan(wp.tripCost));
    EXPECT_TRUE(std::isnan(wp.heuristicCost));
    EXPECT_EQ(wp.parent, nullptr);
    EXPECT_EQ(wp.getNeighboursNb(), 0);
}

TEST(Waypoint, LinksEachObjectOnceInTheOrderOfLinking) {
    Waypoint a(0, 0, 0, -1);
    Waypoint b(1, 0, 0, -1);
    Waypoint c(2, 0, 0, -1);
    a.linkTo(c);
    a.linkTo(b);
    // The repeated link neither adds an entry nor moves c behind b. Index 2 is then just past the
    // end and gives null.
    a.linkTo(c);
    EXPECT_EQ(a.getNeighbours(), (std::vector<Waypoint*>{&c, &b}));
    EXPECT_EQ(a.getNeighbour(1), &b);
    EXPECT_EQ(a.getNeighbour(2), nullptr);
    EXPECT_EQ(a.getNeighbour(-1), nullptr);
    // Linking is one-way; the graph's addEdge links both ends.
    EXPECT_EQ(c.getNeighboursNb(), 0);
}

TEST(Waypoint, UnlinksOnlyWhatIsLinked) {
    Waypoint a(0, 0, 0, -1);
    Waypoint b(1, 0, 0, -1);
    Waypoint c(2, 0, 0, -1);
    a.linkTo(b);
    a.linkTo(c);
    a.unlinkFrom(b);
    // The second call finds nothing to remove and must leave the link to c alone.
    a.unlinkFrom(b);
    EXPECT_EQ(a.getNeighbours(), (std::vector<Waypoint*>{&c}));
}

TEST(Waypoint, AnEdgeToItselfHoldsItOnce) {
    Waypoint a(0, 0, 0, -1);
    Graph::addEdge(a, a);
    EXPECT_EQ(a.getNeighbours(), (std::vector<Waypoint*>{&a}));
}

TEST(Waypoint, GoingAwayLeavesNoPointerToItInOtherLists) {
    Waypoint kept(0, 0, 0, -1);
    Waypoint other(5, 0, 0, -1);
    {
        Waypoint gone(1, 0, 0, -1);
        kept.linkTo(gone); // one way only
        Graph::addEdge(other, gone);
        // This puts gone among the linkers of kept, so its destruction has to clear that list too.
        gone.linkTo(kept);
        EXPECT_EQ(kept.getNeighboursNb(), 1);
    }
    EXPECT_EQ(kept.getNeighboursNb(), 0);
    EXPECT_EQ(other.getNeighboursNb(), 0);
    EXPECT_TRUE(kept.getLinkers().empty());
}

TEST(Waypoint, AWaypointThatLinksToItselfGoesAwayCleanly) {
    Waypoint neighbour(1, 0, 0, -1);
    {
        auto self = std::make_unique<Waypoint>(0, 0, 0, -1);
        // Its own address is in both of its lists, so destruction has to cope with changing the
        // lists it is working through.
        Graph::addEdge(*self, *self);
        Graph::addEdge(*self, neighbour);
    }
    EXPECT_EQ(neighbour.getNeighboursNb(), 0);
    EXPECT_TRUE(neighbour.getLinkers().empty());
}

TEST(Waypoint, CloneIsAPlainPointApart) {
    Waypoint wp(1, 2, 3, 7);
    tools::math::Point3D copy = wp.clone();
    copy.x = 50;
    EXPECT_EQ(wp.x, 1);
    EXPECT_EQ(copy.y, 2);
}

} // namespace
} // namespace quorvent::standard::graph::core
