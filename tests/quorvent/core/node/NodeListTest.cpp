/*
 * Checks a list of nodes that link through their own previous and next pointers: adding, removing,
 * swapping, sorting, and walking while the list changes. Sample builds the nodes and reads the
 * list back twice, by links and by forEach, so the two have to agree. The origin stored in a node
 * shows whether equal keys kept their order. The family fixture gives the nodes entities, on which
 * the list keeps a numbered place for each node, and checks when gaps in those numbers are closed.
 */
#include "quorvent/core/node/NodeList.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/entity/Memberships.h"
#include "quorvent/core/node/Node.h"
#include "quorvent/core/node/NodeDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::core::node {
namespace {

struct KeyNode : Node<KeyNode> {
    int key = 0;
    // Where the node stood before sorting, to tell equal keys apart.
    int origin = 0;
    static Description describe() { return Description(); }
};

// Compares instead of subtracting, because the difference of two far apart keys could overflow and
// turn the sign.
std::int32_t byKey(const KeyNode* a, const KeyNode* b) {
    return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0);
}

// Nodes with keys, linked in a list in the order given.
struct Sample {
    explicit Sample(const std::vector<int>& keys = {}) { fill(keys); }

    // Appends, so it can be called again during a test: after fill({1, 2, 3}), fill({4}) adds a
    // node with origin 3 at the tail.
    void fill(const std::vector<int>& keys) {
        for (int key : keys) {
            // A deque that grows at its end keeps references to its elements valid. In a vector
            // the nodes could move and leave the links dangling.
            KeyNode& node = nodes.emplace_back();
            // The key has to be set before the node joins, because listeners of nodeAdded read it.
            node.key = key;
            node.origin = static_cast<int>(nodes.size()) - 1;
            list.add(node);
        }
    }

    // The (key, origin) pairs head to tail, after checking that the backward links, the ends and the
    // walk of forEach agree.
    std::vector<std::pair<int, int>> contents() {
        std::vector<std::pair<int, int>> forward;
        const KeyNode* previous = nullptr;
        for (const KeyNode* node = list.head(); node != nullptr; node = node->next) {
            EXPECT_EQ(node->previous, previous);
            forward.emplace_back(node->key, node->origin);
            previous = node;
        }
        EXPECT_EQ(list.tail(), previous);
        std::vector<std::pair<int, int>> walked;
        list.forEach([&](const KeyNode& node) { walked.emplace_back(node.key, node.origin); });
        EXPECT_EQ(walked, forward);
        return forward;
    }

    // Goes through contents, so a test that compares only keys still checks links, tail and
    // forEach.
    std::vector<int> keys() {
        std::vector<int> result;
        for (const auto& [key, origin] : contents()) {
            result.push_back(key);
        }
        return result;
    }

    // Owns the nodes, so a removed one can still be read or added again. Declared before the list
    // and therefore destroyed after it.
    std::deque<KeyNode> nodes;
    NodeList<KeyNode> list;
};

class NodeListTest : public ::testing::Test, protected Sample {};

TEST_F(NodeListTest, AddAndRemoveDispatchAfterLinking) {
    std::vector<std::string> events;
    list.nodeAdded.add([&](KeyNode* node) {
        // The listeners look at the list during the dispatch itself, so the text records whether
        // the link was already made or undone by then.
        events.push_back("added " + std::to_string(node->key) + (list.tail() == node ? " at tail" : ""));
    });
    list.nodeRemoved.add([&](KeyNode* node) {
        events.push_back("removed " + std::to_string(node->key) + (list.head() != node ? " unlinked" : ""));
    });

    fill({1, 2});
    list.remove(nodes[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"added 1 at tail", "added 2 at tail", "removed 1 unlinked"}));
    EXPECT_EQ(keys(), std::vector<int>{2});
    EXPECT_FALSE(list.empty());
    list.remove(nodes[1]);
    EXPECT_TRUE(list.empty());
}

TEST_F(NodeListTest, AWalkGoesOnPastTheNodeRemovedUnderItAndReachesNodesAddedMeanwhile) {
    fill({1, 2, 3});
    std::vector<int> seen;
    auto walk = list.iterator();
    while (walk.hasNext()) {
        KeyNode* node = walk.next();
        seen.push_back(node->key);
        if (node->key == 2) {
            // Node 2 was just handed out by next. Node 4 joins at the tail while 3 is still ahead,
            // so the walk goes on to both.
            list.remove(*node);
            fill({4});
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(keys(), (std::vector<int>{1, 3, 4}));
}

TEST_F(NodeListTest, ForEachSkipsNodesThatLeftAndReachesNodesAddedDuringTheWalk) {
    fill({1, 2, 3, 4});
    std::vector<int> seen;
    list.forEach([&](KeyNode& node) {
        seen.push_back(node.key);
        if (node.key == 1) {
            list.remove(nodes[2]);
        }
        if (node.key == 2) {
            // Node 3 left before its turn and is skipped. Node 2 leaves during its own turn, and 5
            // joins while 4 is still to come.
            list.remove(node);
            fill({5});
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(keys(), (std::vector<int>{1, 4, 5}));
}

TEST_F(NodeListTest, ForEachKeepsTheListOrderWhileMostNodesComeAndGo) {
    fill({0, 1, 2, 3, 4, 5, 6, 7});
    std::vector<int> seen;
    list.forEach([&](KeyNode& node) {
        seen.push_back(node.key);
        if (node.key == 0) {
            // Six of eight nodes go during the first call, so the walk must get from 0 to 7.
            for (std::size_t at = 1; at < 7; ++at) {
                list.remove(nodes[at]);
            }
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 7}));
    for (std::size_t at = 1; at < 7; at += 2) {
        list.add(nodes[at]);
    }
    list.remove(nodes[0]);
    EXPECT_EQ(keys(), (std::vector<int>{7, 1, 3, 5}));
    list.swap(nodes[7], nodes[5]);
    EXPECT_EQ(keys(), (std::vector<int>{5, 1, 3, 7}));
}

TEST_F(NodeListTest, RemoveAllClearsLinksBeforeEachRemovedSignal) {
    fill({1, 2, 3});
    std::vector<int> removed;
    list.nodeRemoved.add([&](KeyNode* node) {
        // The listener must find the node already detached, with no way through it into the list.
        EXPECT_EQ(node->previous, nullptr);
        EXPECT_EQ(node->next, nullptr);
        removed.push_back(node->key);
    });
    list.removeAll();
    EXPECT_EQ(removed, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.tail(), nullptr);
}

TEST_F(NodeListTest, SwapExchangesAnyTwoNodes) {
    // Neighbours in both argument orders, where each node is the other's link, then the two ends,
    // pairs with nodes between them, and a node with itself.
    const std::vector<std::pair<std::size_t, std::size_t>> cases = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {0, 4},
                                                                    {4, 0}, {1, 3}, {3, 4}, {0, 2}, {2, 2}};
    for (const auto& [first, second] : cases) {
        std::vector<int> expected = {0, 1, 2, 3, 4};
        Sample sample(expected);
        std::swap(expected[first], expected[second]);
        sample.list.swap(sample.nodes[first], sample.nodes[second]);
        EXPECT_EQ(sample.keys(), expected) << first << " <-> " << second;
    }
}

TEST_F(NodeListTest, InsertionSortIsStable) {
    fill({3, 1, 2, 1, 3, 0, 2});
    list.insertionSort(byKey);
    // Key 1 came in at origins 1 and 3, key 2 at 2 and 6, key 3 at 0 and 4, and each pair has to
    // stay in that order.
    EXPECT_EQ(contents(), (std::vector<std::pair<int, int>>{{0, 5}, {1, 1}, {1, 3}, {2, 2}, {2, 6}, {3, 0}, {3, 4}}));
}

// The renderers' sort: stable, and within n log n comparisons on a list in reverse, where insertion takes
// n squared over two.
TEST_F(NodeListTest, StableSortIsStableAndLinearLogarithmicOnAnyOrder) {
    fill({3, 1, 2, 1, 3, 0, 2});
    list.stableSort(byKey);
    EXPECT_EQ(contents(), (std::vector<std::pair<int, int>>{{0, 5}, {1, 1}, {1, 3}, {2, 2}, {2, 6}, {3, 0}, {3, 4}}));

    std::vector<int> reversed(4096);
    for (std::size_t index = 0; index < reversed.size(); ++index) {
        // Falling keys, mostly in pairs: 4096 / 2 is 2048, then 4095 / 2 and 4094 / 2 both
        // truncate to 2047, down to 1 / 2, which is 0.
        reversed[index] = static_cast<int>((reversed.size() - index) / 2);
    }
    Sample many(reversed);
    int comparisons = 0;
    many.list.stableSort([&](const KeyNode* a, const KeyNode* b) {
        ++comparisons;
        return byKey(a, b);
    });
    // 4096 is 2 to the 12th, so n log n is 4096 * 12, and the bound leaves one more comparison per
    // node: 53248 in all.
    EXPECT_LE(comparisons, 4096 * 13);
    std::vector<int> expected = reversed;
    std::ranges::sort(expected);
    EXPECT_EQ(many.keys(), expected);
    const auto sorted = many.contents();
    for (std::size_t index = 1; index < sorted.size(); ++index) {
        if (sorted[index].first == sorted[index - 1].first) {
            EXPECT_LT(sorted[index - 1].second, sorted[index].second);
        }
    }
    // A list in order is left as it is, in one comparison per node after the first.
    comparisons = 0;
    many.list.stableSort([&](const KeyNode* a, const KeyNode* b) {
        ++comparisons;
        return byKey(a, b);
    });
    EXPECT_EQ(comparisons, 4095);
}

TEST_F(NodeListTest, InsertionSortOfAnOrderedListComparesOncePerNodeAfterTheFirst) {
    fill({1, 2, 2, 5, 9});
    int comparisons = 0;
    list.insertionSort([&](const KeyNode* a, const KeyNode* b) {
        ++comparisons;
        return byKey(a, b);
    });
    // Five nodes need four comparisons, and the equal neighbours cost no extra one.
    EXPECT_EQ(comparisons, 4);
    EXPECT_EQ(keys(), (std::vector<int>{1, 2, 2, 5, 9}));
}

TEST_F(NodeListTest, BothSortsOrderEveryShapeOfList) {
    const std::vector<std::vector<int>> inputs = {{2, 1},    {5, 4, 3, 2, 1},       {1, 3, 2, 4, 3, 5},
                                                  {7, 7, 7}, {4, 1, 4, 1, 4, 1, 4}, {9, 2, 8, 3, 7, 4, 6, 5, 0}};
    for (const auto& input : inputs) {
        std::vector<int> expected = input;
        std::ranges::sort(expected);

        Sample insertion(input);
        insertion.list.insertionSort(byKey);
        EXPECT_EQ(insertion.keys(), expected) << "insertion sort";

        Sample merge(input);
        merge.list.mergeSort(byKey);
        EXPECT_EQ(merge.keys(), expected) << "merge sort";
    }
}

TEST_F(NodeListTest, SortsOfNoneOrOneNodeCompareNothing) {
    int comparisons = 0;
    auto counting = [&](const KeyNode* a, const KeyNode* b) {
        ++comparisons;
        return byKey(a, b);
    };
    list.insertionSort(counting);
    list.mergeSort(counting);
    fill({1});
    list.insertionSort(counting);
    list.mergeSort(counting);
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(keys(), std::vector<int>{1});
}

TEST_F(NodeListTest, MergeTakesTheFirstChainsNodeOnATie) {
    fill({1, 3, 1, 2});
    // Cuts the list 1, 3, 1, 2 in the middle, leaving two separate sorted chains: 1, 3 and 1, 2.
    nodes[1].next = nullptr;
    nodes[2].previous = nullptr;
    // merge is given only the two chains and no list, so the result is read from the head it
    // returns.
    KeyNode* head = NodeList<KeyNode>::merge(&nodes[0], &nodes[2], byKey);
    std::vector<std::pair<int, int>> merged;
    for (KeyNode* node = head; node != nullptr; node = node->next) {
        merged.emplace_back(node->key, node->origin);
        EXPECT_EQ(node->next == nullptr || node->next->previous == node, true);
    }
    EXPECT_EQ(head->previous, nullptr);
    EXPECT_EQ(merged, (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {2, 3}, {3, 1}}));
}

// A family's list, which keeps each node's place on the node's entity.
class FamilyNodeListTest : public ::testing::Test {
protected:
    // Sixteen nodes whose key is also their index in nodes. The entity is set before add, because
    // the list keeps the place on it.
    FamilyNodeListTest() {
        for (int key = 0; key < 16; ++key) {
            KeyNode& node = nodes.emplace_back();
            node.key = key;
            node.entity = &entities.emplace_back();
            list.add(node);
        }
    }
    // A destructor's body runs before the members are destroyed, so the list and the entities
    // still exist when the family is closed.
    ~FamilyNodeListTest() override { entity::Memberships::closeFamily(family); }

    std::vector<int> linked() const {
        std::vector<int> keys;
        for (const KeyNode* node = list.head(); node != nullptr; node = node->next) {
            keys.push_back(node->key);
        }
        return keys;
    }

    std::vector<int> walked() {
        std::vector<int> keys;
        list.forEach([&](const KeyNode& node) { keys.push_back(node.key); });
        return keys;
    }

    // The places kept on the entities, head to tail.
    std::vector<std::uint32_t> places() const {
        std::vector<std::uint32_t> kept;
        for (const KeyNode* node = list.head(); node != nullptr; node = node->next) {
            kept.push_back(node->entity->memberships().find(family)->place);
        }
        return kept;
    }

    // Initialized in this order and destroyed in reverse: the family is there before the list that
    // takes it, and the entities outlive the nodes pointing to them.
    const entity::Memberships::Family family = entity::Memberships::openFamily();
    std::deque<entity::Entity> entities;
    std::deque<KeyNode> nodes;
    NodeList<KeyNode> list{family};
};

TEST_F(FamilyNodeListTest, AWalkThatRemovedMostNodesSeesEachOnceAndClosesTheHolesWhenItEnds) {
    std::vector<int> seen;
    list.forEach([&](KeyNode& node) {
        seen.push_back(node.key);
        if (node.key == 0) {
            // Ten of sixteen: fewer holes than removals alone would close.
            for (std::size_t at = 1; at <= 10; ++at) {
                list.remove(nodes[at]);
            }
            // Nodes 1 and 3 join again behind 15, so they are seen at the end and not where they
            // stood before.
            list.add(nodes[1]);
            list.add(nodes[3]);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 11, 12, 13, 14, 15, 1, 3}));
    // Eight nodes are left, and after the walk their places run from 0 without gaps.
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(walked(), linked());
}

// Every node's place leads back to it whichever way the holes were closed, so that swaps and walks
// agree with the links.
TEST_F(FamilyNodeListTest, PlacesFollowTheNodesThroughEveryCompaction) {
    // Half of them holes: left open outside a walk.
    for (std::size_t at = 0; at < 9; ++at) {
        list.remove(nodes[at]);
    }
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{9, 10, 11, 12, 13, 14, 15}));
    // Past three in four: closed.
    for (std::size_t at = 9; at < 13; ++at) {
        // In the end 13 of 16 places are empty, more than 12, so nodes 13 to 15 move to places 0
        // to 2.
        list.remove(nodes[at]);
    }
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{0, 1, 2}));
    for (std::size_t at = 0; at < 6; ++at) {
        list.add(nodes[at]);
    }
    // From 13, 14, 15, 0, 1, 2, 3, 4, 5 this exchanges the two ends, and the next swap the nodes
    // at places 1 and 3.
    list.swap(nodes[13], nodes[5]);
    list.swap(nodes[14], nodes[0]);
    EXPECT_EQ(linked(), (std::vector<int>{5, 0, 15, 14, 1, 2, 3, 4, 13}));
    EXPECT_EQ(walked(), linked());
    // A walk removing a few leaves the holes for later.
    list.forEach([&](KeyNode& node) {
        if (node.key < 3) {
            list.remove(node);
        }
    });
    // Nodes 0, 1 and 2 stood at places 1, 4 and 5. Three holes in nine stay open, and the others
    // keep their numbers.
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{0, 2, 3, 6, 7, 8}));
    list.swap(nodes[5], nodes[13]);
    EXPECT_EQ(linked(), (std::vector<int>{13, 15, 14, 3, 4, 5}));
    EXPECT_EQ(walked(), linked());
}

} // namespace
} // namespace quorvent::core::node
