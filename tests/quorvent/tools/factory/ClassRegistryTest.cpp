/*
 * Checks a registry that creates objects from class names. The caller asks for a base class, here
 * called a family, and gets null when the name is unknown or its class is not of that family.
 * Classes are registered under a given name or one formed from their C++ name, with or without a
 * list of families. A Class handle looked up once by name creates objects as the registry does and
 * follows later registrations.
 */
#include "quorvent/tools/factory/ClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fixtures::actions {
struct Action {
    virtual ~Action() = default;
    virtual std::string kind() const = 0;
};
struct Wait : Action {
    // Shows whether a refused request built an object after all. Not reset, so tests compare it
    // with an earlier reading.
    inline static int constructed = 0;
    Wait() { ++constructed; }
    std::string kind() const override { return "wait"; }
};
} // namespace fixtures::actions

namespace fixtures::values {
struct Value {
    virtual ~Value() = default;
};
// Of both families; the action view sits at another address than the object.
struct Counter : Value, actions::Action {
    std::string kind() const override { return "counter"; }
    // Not zero, so that a test reading 3 sees an initialised member and not just zeroed memory.
    int count = 3;
};
} // namespace fixtures::values

namespace quorvent::tools::factory {
namespace {

using fixtures::actions::Action;
using fixtures::values::Value;

TEST(ClassRegistryTest, CreatesRegisteredClassesByNameWithinTheirFamily) {
    ClassRegistry registry;
    registry.add<fixtures::actions::Wait>("fixtures.actions.Wait");

    auto first = registry.create<Action>("fixtures.actions.Wait");
    auto second = registry.create<Action>("fixtures.actions.Wait");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind(), "wait");
    // first is still alive, so equal pointers would mean that one instance is shared.
    EXPECT_NE(first, second);
}

TEST(ClassRegistryTest, AnUnknownNameOrAnotherFamilyGivesNullAndConstructsNothing) {
    ClassRegistry registry;
    registry.add<fixtures::actions::Wait>("fixtures.actions.Wait");
    const int before = fixtures::actions::Wait::constructed;

    // The name is known, but Wait is not a Value. The family has to be checked before
    // construction, or the counter compared below would rise.
    EXPECT_EQ(registry.create<Value>("fixtures.actions.Wait"), nullptr);
    EXPECT_EQ(registry.create<Action>("fixtures.actions.Sleep"), nullptr);
    EXPECT_EQ(registry.create<Action>(""), nullptr);
    EXPECT_EQ(fixtures::actions::Wait::constructed, before);
}

TEST(ClassRegistryTest, AClassOfTwoFamiliesComesAsEitherAtTheRightAddress) {
    ClassRegistry registry;
    // Without an argument the name is the C++ one with dots for the double colons:
    // fixtures::values::Counter becomes fixtures.values.Counter.
    registry.add<fixtures::values::Counter>();
    EXPECT_TRUE(registry.has("fixtures.values.Counter"));

    auto action = registry.create<Action>("fixtures.values.Counter");
    auto value = registry.create<Value>("fixtures.values.Counter");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(action->kind(), "counter");
    // Action is not the first base of Counter, so create must have adjusted the pointer for kind()
    // and this cast to work.
    auto* counter = dynamic_cast<fixtures::values::Counter*>(action.get());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 3);
    EXPECT_EQ(dynamic_cast<fixtures::values::Counter*>(value.get())->count, 3);
}

TEST(ClassRegistryTest, RegisteringANameAgainReplacesItsClass) {
    ClassRegistry registry;
    registry.add<fixtures::values::Counter>("shared.Name");
    registry.add<fixtures::actions::Wait>("shared.Name");
    // The replaced Counter was a Value and Wait is not, so null shows that nothing of the first
    // registration remains.
    EXPECT_EQ(registry.create<Value>("shared.Name"), nullptr);
    EXPECT_EQ(registry.create<Action>("shared.Name")->kind(), "wait");
    EXPECT_FALSE(registry.has("other.Name"));
}

TEST(ClassRegistryTest, AClassRegisteredWithItsFamiliesIsCreatedOnlyAsThem) {
    ClassRegistry registry;
    // The template arguments after the class list the families it may be created as.
    registry.add<fixtures::values::Counter, Value>("typed.Counter");
    registry.add<fixtures::actions::Wait, Action>();
    const int before = fixtures::actions::Wait::constructed;

    auto value = registry.create<Value>("typed.Counter");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(dynamic_cast<fixtures::values::Counter*>(value.get())->count, 3);
    // A const request counts as the same family.
    EXPECT_NE(registry.create<const Value>("typed.Counter"), nullptr);
    // Counter is an Action too, but was not registered as one.
    EXPECT_EQ(registry.create<Action>("typed.Counter"), nullptr);

    EXPECT_EQ(registry.create<Value>("fixtures.actions.Wait"), nullptr);
    EXPECT_EQ(fixtures::actions::Wait::constructed, before);
    EXPECT_EQ(registry.create<Action>("fixtures.actions.Wait")->kind(), "wait");
    // The refused Value request built nothing and the Action request built one object.
    EXPECT_EQ(fixtures::actions::Wait::constructed, before + 1);
}

// A class found once by name makes as `create` would, and follows its name when it is registered again.
TEST(ClassRegistryTest, AClassFoundOnceMakesItsObjectsAndFollowsItsName) {
    ClassRegistry registry;
    registry.add<fixtures::actions::Wait, Action>("found.Name");
    registry.add<fixtures::values::Counter>("found.Counter");
    // Looked up before the name is registered again further down, where this same handle must
    // follow the change.
    const ClassRegistry::Class wait = registry.classNamed("found.Name");
    const ClassRegistry::Class counter = registry.classNamed("found.Counter");
    const ClassRegistry::Class unknown = registry.classNamed("found.Other");
    const int before = fixtures::actions::Wait::constructed;

    ASSERT_TRUE(wait);
    EXPECT_FALSE(unknown);
    // A handle for an unknown name may still be used: it tests false and creates null.
    EXPECT_EQ(unknown.create<Action>(), nullptr);
    EXPECT_EQ(wait.create<Value>(), nullptr);
    EXPECT_EQ(fixtures::actions::Wait::constructed, before);
    auto first = wait.create<Action>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind(), "wait");
    EXPECT_NE(wait.create<Action>(), first);
    // first and the temporary compared with it make two; the refused Value request added none.
    EXPECT_EQ(fixtures::actions::Wait::constructed, before + 2);
    EXPECT_EQ(counter.create<Action>()->kind(), "counter");
    EXPECT_NE(counter.create<Value>(), nullptr);

    registry.add<fixtures::values::Counter, Value>("found.Name");
    // found.Name now means Counter, registered as a Value only. The old handle therefore refuses
    // Action, although Counter derives from it.
    EXPECT_EQ(wait.create<Action>(), nullptr);
    EXPECT_NE(wait.create<Value>(), nullptr);
}

TEST(ClassRegistryTest, GlobalIsOneRegistry) {
    // The address must be the same for each call, so that classes added through one are found
    // through the other.
    EXPECT_EQ(&ClassRegistry::global(), &ClassRegistry::global());
}

} // namespace
} // namespace quorvent::tools::factory
