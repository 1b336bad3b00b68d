/*
 * Checks a pool that keeps released objects in one stock per class, hands out the last released
 * first and constructs only when the stock is empty. An object given back alone also has its own
 * release() called; with nullptr as first argument it is pooled without that call. The stocks are
 * reached through static functions and shared by the tests, so the fixture clears them before and
 * after each one. Typed tests repeat the lifetime and exception checks for object sizes around 64
 * bytes.
 */
#include "quorvent/tools/container/Pool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace fixtures {

struct Counted {
    // Not reset between tests, so a test compares it with a value read at its start.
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
    // Does not call the base version, so releases stays 0 and a test can tell which override ran.
    void release() override { ++childReleases; }
    int childReleases = 0;
};

// Has no data, but the virtual destructor makes it polymorphic, so the class of the whole object
// can be found through a Component pointer.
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

// Made in sizes on both sides of a cache line, where pooled objects take their shared count into their block.
template <std::size_t Size>
struct Sized : std::enable_shared_from_this<Sized<Size>> {
    // Each size has its own counter and switch, because each Sized<Size> is a separate class.
    inline static int alive = 0;
    inline static bool refuseNext = false;
    Sized() {
        // exchange turns the switch off before the throw, so the next construction succeeds. alive
        // goes up only after this check: no destructor runs for an object whose constructor threw,
        // so nothing would lower it again.
        if (std::exchange(refuseNext, false)) {
            throw std::runtime_error("refused");
        }
        ++alive;
    }
    // A generated copy constructor would not raise alive, while the destructor of the copy would
    // still lower it.
    Sized(const Sized&) = delete;
    Sized& operator=(const Sized&) = delete;
    ~Sized() { --alive; }
    std::array<unsigned char, Size> bytes{};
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

    // first and second still hold both objects and the stock is empty, so this call has to
    // construct a third.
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
    // Only a Resettable is visible here. The stock has to be chosen by the dynamic class, or the
    // child would land among the plain Resettable objects.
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
    // The test proves something only while the two addresses differ; otherwise handing back the
    // Component address would go unnoticed.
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
    // A share left behind in the stock would make this 2.
    EXPECT_EQ(taken.use_count(), 1);
}

TEST_F(PoolTest, ClearForgetsEveryStock) {
    // kept holds the object alive across clear(), so a newly made one cannot get the same address
    // and the last comparison is reliable.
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
    // The pool holds the last share of the owner, so clear() destroys it and its destructor calls
    // Pool::release while clear() is still running. The part given back at that moment must still
    // be there for the next get.
    Pool::clear();
    EXPECT_EQ(Pool::get<fixtures::Part>(), part);
}

template <class T>
class PoolSizesTest : public PoolTest {};
using PooledSizes =
    ::testing::Types<fixtures::Sized<8>, fixtures::Sized<40>, fixtures::Sized<48>, fixtures::Sized<300>>;
TYPED_TEST_SUITE(PoolSizesTest, PooledSizes);
// Where the weak reference inside enable_shared_from_this takes 16 bytes, 40 + 16 = 56 stays below
// a 64-byte line and 48 + 16 = 64 fills it. On a platform with other sizes this stops the build,
// so the types cannot quietly miss the boundary.
static_assert(sizeof(fixtures::Sized<40>) < 64 && sizeof(fixtures::Sized<48>) == 64);

TYPED_TEST(PoolSizesTest, ObjectsShareThemselvesAndLiveUntilClearDropsTheirLastShare) {
    auto object = Pool::get<TypeParam>();
    // weak_from_this stays empty until a shared_ptr takes ownership, so a successful lock shows
    // that the pool sets up the self reference.
    const std::weak_ptr<TypeParam> weak = object->weak_from_this();
    EXPECT_EQ(weak.lock(), object);
    Pool::release(nullptr, std::move(object));
    EXPECT_EQ(TypeParam::alive, 1);
    object = Pool::get<TypeParam>();
    EXPECT_EQ(object, weak.lock());
    // The test must keep no strong share here, only weak; otherwise clear() could not bring alive
    // to 0.
    Pool::release(nullptr, std::move(object));

    Pool::clear();
    EXPECT_EQ(TypeParam::alive, 0);
    EXPECT_TRUE(weak.expired());
}

TYPED_TEST(PoolSizesTest, AConstructorThatThrowsLeavesNothingBehind) {
    TypeParam::refuseNext = true;
    EXPECT_THROW(Pool::get<TypeParam>(), std::runtime_error);
    EXPECT_EQ(TypeParam::alive, 0);
    const auto made = Pool::get<TypeParam>();
    EXPECT_EQ(TypeParam::alive, 1);
    // The object made after the refused attempt must be fully initialised, with bytes all zero.
    EXPECT_EQ(made->bytes, decltype(made->bytes){});
}

} // namespace
} // namespace quorvent::tools::container
