#include "quorvent/tools/container/Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fixtures {

struct Counted {
    inline static int constructed = 0;
    Counted() { ++constructed; }
    int value = 0;
};

struct Resettable {
    virtual ~Resettable() = default;
    virtual void release() { ++releases; }
    int releases = 0;
};

struct ResettableChild : Resettable {
    void release() override { ++childReleases; }
    int childReleases = 0;
};

struct Component {
    virtual ~Component() = default;
};
struct Padding {
    virtual ~Padding() = default;
    double padding[4] = {};
};
// Component is not the first base, so its address differs from the object's.
struct Position : Padding, Component {
    double x = 0;
};

struct Part {};
// Gives its part back when it dies, as objects holding pooled parts do.
struct Owner {
    std::shared_ptr<Part> part = std::make_shared<Part>();
    ~Owner() { quorvent::tools::container::Pool::release(nullptr, part); }
};

} // namespace fixtures

namespace quorvent::tools::container {
namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { Pool::clear(); }
    void TearDown() override { Pool::clear(); }
};

TEST_F(PoolTest, GetConstructsWhenEmptyAndReusesTheLastReleasedFirst) {
    const int before = fixtures::Counted::constructed;
    auto x = Pool::get<fixtures::Counted>();
    auto y = Pool::get<fixtures::Counted>();
    EXPECT_EQ(fixtures::Counted::constructed, before + 2);
    EXPECT_NE(x, y);

    Pool::release(nullptr, x);
    Pool::release(nullptr, y);
    EXPECT_EQ(Pool::getPool(classKey<fixtures::Counted>()).size(), 2u);

    auto first = Pool::get<fixtures::Counted>();
    auto second = Pool::get<fixtures::Counted>();
    EXPECT_EQ(first, y);
    EXPECT_EQ(second, x);
    EXPECT_EQ(fixtures::Counted::constructed, before + 2);
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Counted>()).empty());

    Pool::get<fixtures::Counted>();
    EXPECT_EQ(fixtures::Counted::constructed, before + 3);
}

TEST_F(PoolTest, OnlyTheReleasablePathCallsRelease) {
    auto releasable = std::make_shared<fixtures::Resettable>();
    auto plain = std::make_shared<fixtures::Resettable>();
    Pool::release(releasable);
    Pool::release(nullptr, plain);
    EXPECT_EQ(releasable->releases, 1);
    EXPECT_EQ(plain->releases, 0);
    EXPECT_EQ(Pool::getPool(classKey<fixtures::Resettable>()).size(), 2u);
}

TEST_F(PoolTest, NullObjectsAreNotPooled) {
    Pool::release(std::shared_ptr<fixtures::Resettable>());
    Pool::release(nullptr, std::shared_ptr<fixtures::Counted>());
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Resettable>()).empty());
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Counted>()).empty());
}

TEST_F(PoolTest, ObjectsGivenBackThroughABaseArePooledUnderTheirOwnClass) {
    auto child = std::make_shared<fixtures::ResettableChild>();
    std::shared_ptr<fixtures::Resettable> asBase = child;
    Pool::release(asBase);
    EXPECT_EQ(child->childReleases, 1);
    EXPECT_EQ(child->releases, 0);
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Resettable>()).empty());
    EXPECT_EQ(Pool::get<fixtures::ResettableChild>(), child);
}

TEST_F(PoolTest, ObjectsComeBackAtTheirOwnAddressWhateverBaseTheyWereGivenThrough) {
    auto position = std::make_shared<fixtures::Position>();
    position->x = 4.5;
    std::shared_ptr<fixtures::Component> component = position;
    ASSERT_NE(static_cast<void*>(component.get()), static_cast<void*>(position.get()));
    Pool::release(nullptr, component);
    component.reset();

    auto taken = Pool::get<fixtures::Position>();
    EXPECT_EQ(taken.get(), position.get());
    EXPECT_EQ(taken->x, 4.5);
}

TEST_F(PoolTest, TakenObjectsAreNoLongerHeldByThePool) {
    Pool::release(nullptr, std::make_shared<fixtures::Counted>());
    auto taken = Pool::get<fixtures::Counted>();
    EXPECT_EQ(taken.use_count(), 1);
}

TEST_F(PoolTest, ClearForgetsEveryStock) {
    auto kept = std::make_shared<fixtures::Counted>();
    Pool::release(nullptr, kept);
    Pool::clear();
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Counted>()).empty());
    EXPECT_NE(Pool::get<fixtures::Counted>(), kept);
}

// Each class remembers where its stock is: after clear, it must find the new one.
TEST_F(PoolTest, ObjectsGivenBackAfterClearGoToTheNewStock) {
    Pool::release(nullptr, std::make_shared<fixtures::Counted>());
    Pool::clear();
    auto kept = std::make_shared<fixtures::Counted>();
    Pool::release(nullptr, kept);
    EXPECT_EQ(Pool::getPool(classKey<fixtures::Counted>()).size(), 1u);
    EXPECT_EQ(Pool::get<fixtures::Counted>(), kept);
    EXPECT_TRUE(Pool::getPool(classKey<fixtures::Counted>()).empty());
}

TEST_F(PoolTest, DestructorsRunByClearMayGiveObjectsBack) {
    auto owner = std::make_shared<fixtures::Owner>();
    auto part = owner->part;
    Pool::release(nullptr, owner);
    owner.reset();
    Pool::clear();
    EXPECT_EQ(Pool::get<fixtures::Part>(), part);
}

} // namespace
} // namespace quorvent::tools::container
