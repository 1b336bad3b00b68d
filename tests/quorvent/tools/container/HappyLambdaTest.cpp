/*
 * Checks that HappyLambda::equals compares collections by length, items and order, across
 * container types, and that shared pointers are equal only when they point at the same object. A
 * range that counts its begin() calls shows that a collection compared with itself is not
 * iterated.
 */
#include "quorvent/tools/container/HappyLambda.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace quorvent::tools::container {
namespace {

TEST(HappyLambdaTest, ComparesItemByItem) {
    struct Case {
        std::vector<int> a;
        std::vector<int> b;
        bool equal;
    };
    const std::vector<Case> cases{
        {{1, 2}, {1, 2}, true}, {{1, 2}, {1, 2, 3}, false}, {{1, 2, 3}, {1, 2}, false},
        {{}, {}, true},         {{1, 2}, {2, 1}, false},    {{}, {1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HappyLambda::equals(c.a, c.b), c.equal) << c.a.size() << " against " << c.b.size() << " items";
    }
    // The arguments are of different container types, so equals must not demand one common type.
    EXPECT_TRUE(HappyLambda::equals(std::vector<int>{1, 2}, std::list<int>{1, 2}));
}

TEST(HappyLambdaTest, ObjectsAreTheSameOnlyWhenIdentical) {
    auto one = std::make_shared<int>(1);
    auto two = std::make_shared<int>(2);
    std::vector<std::shared_ptr<int>> order{one, two};
    EXPECT_TRUE(HappyLambda::equals(order, std::vector<std::shared_ptr<int>>{one, two}));
    EXPECT_FALSE(HappyLambda::equals(order, std::vector<std::shared_ptr<int>>{two, one}));
    // The new object also holds 2, but its address differs from that of two, so the value must not
    // be looked at.
    EXPECT_FALSE(HappyLambda::equals(order, std::vector<std::shared_ptr<int>>{one, std::make_shared<int>(2)}));
}

// A collection that counts how often it is walked.
struct CountingRange {
    std::vector<int> items{1, 2};
    // Mutable because begin() is const and still has to count.
    mutable int walks = 0;
    auto begin() const {
        ++walks;
        return items.begin();
    }
    auto end() const { return items.end(); }
};

TEST(HappyLambdaTest, TheSameCollectionIsEqualWithoutBeingWalked) {
    CountingRange range;
    EXPECT_TRUE(HappyLambda::equals(range, range));
    EXPECT_EQ(range.walks, 0);
}

} // namespace
} // namespace quorvent::tools::container
