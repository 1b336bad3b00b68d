/*
 * Checks a forward iterator over links that carry their own next pointer. The tests cover an empty
 * list, repeated calls after the end, and a list that is changed while it is being walked. The
 * iterator only follows the links; they live on the test's stack.
 */
#include "quorvent/tools/container/GenericListIterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvent::tools::container {
namespace {

struct Link {
    int id = 0;
    Link* next = nullptr;
};

// Collects the ids from the iterator's current position and leaves it at the end, so the caller
// can go on testing it there.
std::vector<int> walk(GenericListIterator<Link>& iterator) {
    std::vector<int> ids;
    while (iterator.hasNext()) {
        ids.push_back(iterator.next()->id);
    }
    return ids;
}

TEST(GenericListIteratorTest, EmptyListHasNothing) {
    GenericListIterator<Link> iterator(nullptr);
    EXPECT_FALSE(iterator.hasNext());
    EXPECT_EQ(iterator.next(), nullptr);
}

TEST(GenericListIteratorTest, StaysAtTheEndOnceReached) {
    Link second{2};
    Link first{1, &second};
    GenericListIterator<Link> iterator(&first);
    EXPECT_EQ(walk(iterator), (std::vector<int>{1, 2}));
    // Past the end, next keeps giving null instead of starting over or following a null link.
    EXPECT_EQ(iterator.next(), nullptr);
    EXPECT_EQ(iterator.next(), nullptr);
    EXPECT_FALSE(iterator.hasNext());
}

TEST(GenericListIteratorTest, ReadsEachLinkWhenItSteps) {
    Link third{3};
    Link second{2, &third};
    Link first{1, &second};
    Link appended{4};
    GenericListIterator<Link> iterator(&first);

    std::vector<int> ids;
    while (iterator.hasNext()) {
        // The link after this one must not be looked up until the following step. After link 1 is
        // returned, its next is set to link 3, so 2 is skipped; after 3 is returned, link 4 is
        // attached and still found. Reading ahead would give 1, 2, 3.
        Link* link = iterator.next();
        ids.push_back(link->id);
        if (link == &first) {
            first.next = &third; // second dropped before it was reached
        }
        if (link == &third) {
            third.next = &appended;
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
}

} // namespace
} // namespace quorvent::tools::container
