/*
 * Checks how an entity takes its name, stores components under class keys and reports changes
 * through its signals. Generated names are compared only by the distance between their numbers,
 * because entities draw them from one shared counter. Component tests add under an explicit or a
 * runtime class, then read back by class, while a SignalLog keeps the order of the signals. The
 * last ones cover listeners that drop the final owner during a change, the passing of shares, and
 * release.
 */
#include "quorvent/core/entity/Entity.h"

#include "support/EcsFixtures.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace entityfixtures {

// Its data and virtual table pointer give it a size, so a base placed after it can't begin at the
// object's own address.
struct Padding {
    virtual ~Padding() = default;
    double padding[4] = {};
};
// The virtual destructor makes it polymorphic, so the runtime class of an object can be read
// through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
};
// Shape is not the first base, so its address differs from the object's.
struct Circle : Padding, Shape {
    double radius = 1;
};
// These two have no virtual functions and no relation to each other, so neither converts to the
// other and the runtime class is simply the declared one.
struct Plain {};
struct OtherPlain {};

} // namespace entityfixtures

namespace quorvent::core::entity {
namespace {

using testsupport::ecs::Animated;
using testsupport::ecs::ComposedAnimated;
using testsupport::ecs::Position;
using testsupport::ecs::Velocity;
using tools::container::classKey;

// Reads the digits after the six letters of the prefix: "entity42" gives 42. The expectation
// doesn't stop the test, so a name without digits there goes on to make stoi throw.
int generatedNumber(const Entity& entity) {
    EXPECT_EQ(entity.name().rfind("entity", 0), 0u) << entity.name();
    return std::stoi(entity.name().substr(6));
}

// What the signals of one entity carried, in order.
struct SignalLog {
    // The listeners capture this log's address, so the log must stay where it is and outlive every
    // change the entity dispatches to it.
    explicit SignalLog(Entity& entity) {
        entity.componentAdded.add([this](Entity*, ClassKey type) { events.push_back("added " + type.name()); });
        entity.componentRemoved.add([this](Entity*, ClassKey type) { events.push_back("removed " + type.name()); });
        // The signal carries only the previous name. The new one is read from the entity, so it
        // must already be stored when listeners run.
        entity.nameChanged.add([this, &entity](Entity*, const std::string& previous) {
            events.push_back("renamed " + previous + " -> " + entity.name());
        });
    }
    std::vector<std::string> events;
};

TEST(EntityNameTest, EmptyNamesTakeTheNextGeneratedNumber) {
    Entity first;
    Entity second("");
    EXPECT_EQ(generatedNumber(second), generatedNumber(first) + 1);

    // Leaving the name out and passing an empty one both draw a fresh number: if first is 10 and
    // second 11, these two calls give 12 and 13.
    second.init();
    EXPECT_EQ(generatedNumber(second), generatedNumber(first) + 2);
    second.init("");
    EXPECT_EQ(generatedNumber(second), generatedNumber(first) + 3);
}

// A generated name is written over the previous one, hashed from its digits on: whatever the previous
// name's length, the name is whole and its kept hash is the name's own.
TEST(EntityNameTest, AGeneratedNameKeepsItsHashInStepWhateverItReplaces) {
    // Covers a name shorter than the prefix, one equal to it and one longer than the result. The
    // empty one makes the constructor generate a name, so there init replaces a generated name.
    for (const std::string previous : {"", "h", "entity", "a name longer than any generated one"}) {
        auto pooled = std::make_shared<Entity>(previous);
        pooled->init();
        const int number = generatedNumber(*pooled);
        EXPECT_EQ(pooled->name(), "entity" + std::to_string(number)) << previous;
        EXPECT_EQ(pooled->nameHash(), Entity::hashName(pooled->name())) << previous;
        pooled->init();
        EXPECT_EQ(pooled->name(), "entity" + std::to_string(number + 1)) << previous;
        EXPECT_EQ(pooled->nameHash(), Entity::hashName(pooled->name())) << previous;
    }
}

TEST(EntityNameTest, APooledEntityNamedByInitStillUsedUpOneNumber) {
    Entity before;
    // The default constructor has already drawn a number by the time init sets the name, and
    // init("hero") draws none: with before at 5, pooled used 6 and after gets 7.
    auto pooled = std::make_shared<Entity>();
    pooled->init("hero");
    Entity after;
    EXPECT_EQ(pooled->name(), "hero");
    EXPECT_EQ(generatedNumber(after), generatedNumber(before) + 2);
}

TEST(EntityNameTest, OnlyARealChangeIsDispatched) {
    Entity entity("hero");
    SignalLog log(entity);

    entity.init("hero");
    entity.set_name("hero");
    EXPECT_TRUE(log.events.empty());

    entity.set_name("villain");
    // Here the empty string is stored as it is and dispatched as a change. Only the constructor
    // and init turn it into a generated name.
    entity.set_name("");
    EXPECT_EQ(entity.name(), "");
    EXPECT_EQ(log.events, (std::vector<std::string>{"renamed hero -> villain", "renamed villain -> "}));
}

TEST(EntityComponentTest, GetGivesTheComponentStoredUnderExactlyThatClass) {
    Entity entity;
    auto position = std::make_shared<Position>();
    entity.add(position);

    EXPECT_EQ(entity.get<Position>(), position);
    EXPECT_TRUE(entity.has<Position>());
    EXPECT_EQ(entity.get<Velocity>(), nullptr);
    EXPECT_FALSE(entity.has<Velocity>());
}

TEST(EntityComponentTest, WithoutAClassTheRuntimeClassIsTheKey) {
    Entity entity;
    auto circle = std::make_shared<entityfixtures::Circle>();
    entity.add(std::shared_ptr<entityfixtures::Shape>(circle));

    // The share was passed as a Shape pointer, which holds a different address. Getting circle
    // back shows that the stored address was brought back to the start of the whole object.
    EXPECT_EQ(entity.get<entityfixtures::Circle>(), circle);
    EXPECT_FALSE(entity.has<entityfixtures::Shape>());
    EXPECT_EQ(entity.getComponentClasses(), std::vector<ClassKey>{classKey<entityfixtures::Circle>()});
}

TEST(EntityComponentTest, UnderABaseClassTheBaseObjectIsStored) {
    Entity entity;
    auto circle = std::make_shared<entityfixtures::Circle>();
    entity.add<entityfixtures::Shape>(circle);

    // With Shape named as the class, the stored address must be that of the Shape part, or get
    // would return a pointer to the wrong place in the object.
    auto shape = entity.get<entityfixtures::Shape>();
    EXPECT_EQ(shape.get(), static_cast<entityfixtures::Shape*>(circle.get()));
    // Compared as void pointers, because comparing the typed ones would convert the Circle pointer
    // to Shape first and make them equal.
    EXPECT_NE(static_cast<void*>(shape.get()), static_cast<void*>(circle.get()));
    EXPECT_FALSE(entity.has<entityfixtures::Circle>());
    EXPECT_EQ(entity.remove<entityfixtures::Shape>().get(), static_cast<entityfixtures::Shape*>(circle.get()));
}

TEST(EntityComponentTest, AClassCheckedAtRunTimeKeysByItWhenTheComponentIsOne) {
    Entity entity;
    std::shared_ptr<Animated> composed = std::make_shared<ComposedAnimated>();
    // The pointer's declared type is Animated, so whether the object really is a ComposedAnimated
    // can be found out only at run time.
    entity.add<ComposedAnimated>(composed);
    EXPECT_EQ(entity.get<ComposedAnimated>(), composed);

    Entity other;
    std::shared_ptr<Animated> plain = std::make_shared<Animated>();
    // The same call with an object that isn't a ComposedAnimated falls back to the runtime class,
    // Animated, instead of storing it under a class it doesn't have.
    other.add<ComposedAnimated>(plain);
    EXPECT_FALSE(other.has<ComposedAnimated>());
    EXPECT_EQ(other.get<Animated>(), plain);
}

TEST(EntityComponentTest, UnderAnUnrelatedClassTheRuntimeClassIsTheKey) {
    Entity entity;
    // Plain can't be converted to OtherPlain, so the requested class is passed over and the
    // component is still stored.
    entity.add<entityfixtures::OtherPlain>(std::make_shared<entityfixtures::Plain>());
    EXPECT_TRUE(entity.has<entityfixtures::Plain>());
    EXPECT_FALSE(entity.has<entityfixtures::OtherPlain>());
}

TEST(EntityComponentTest, ReplacingIsARemovalThenAnAddition) {
    Entity entity;
    auto first = std::make_shared<Position>();
    auto second = std::make_shared<Position>();
    entity.add(first);
    // Attached after the first addition, so the log holds only what the two replacements dispatch.
    SignalLog log(entity);

    entity.add(second);
    EXPECT_EQ(entity.get<Position>(), second);
    // Adding the very component already stored isn't skipped: it gives a removal and an addition
    // like any other replacement.
    entity.add(second);
    EXPECT_EQ(entity.get<Position>(), second);

    const std::string name = classKey<Position>().name();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"removed " + name, "added " + name, "removed " + name, "added " + name}));
}

TEST(EntityComponentTest, RemoveGivesBackTheComponentAndSaysSoOnlyWhenThereWasOne) {
    Entity entity;
    auto position = std::make_shared<Position>();
    entity.add(position);
    SignalLog log(entity);

    EXPECT_EQ(entity.remove<Velocity>(), nullptr);
    EXPECT_TRUE(log.events.empty());

    EXPECT_EQ(entity.remove<Position>(), position);
    EXPECT_FALSE(entity.has<Position>());
    EXPECT_EQ(log.events, std::vector<std::string>{"removed " + classKey<Position>().name()});
}

TEST(EntityComponentTest, DuringRemovedTheComponentIsAlreadyGone) {
    Entity entity;
    entity.add(std::make_shared<Position>());
    // Starts as true, so the test also fails if the listener never runs.
    bool hadIt = true;
    entity.componentRemoved.add([&](Entity* self, ClassKey) { hadIt = self->has<Position>(); });
    // Replacing dispatches the removal between taking out the old component and storing the new
    // one, so the listener finds neither.
    entity.add(std::make_shared<Position>());
    EXPECT_FALSE(hadIt);
}

TEST(EntityComponentTest, ComponentsAndTheirClassesListInTheSameOrder) {
    Entity entity;
    auto position = std::make_shared<Position>();
    auto velocity = std::make_shared<Velocity>();
    entity.add(position).add(velocity);

    const auto components = entity.getComponents();
    const auto classes = entity.getComponentClasses();
    ASSERT_EQ(components.size(), 2u);
    ASSERT_EQ(classes.size(), 2u);
    for (std::size_t at = 0; at < classes.size(); ++at) {
        // Index at means the same component in both lists, so callers may pair them up by
        // position.
        EXPECT_EQ(components[at], *entity.find(classes[at]));
    }
}

// Whichever component goes, first, middle or last, every other one stays found under its class.
TEST(EntityComponentTest, RemovingOneOfSeveralKeepsEveryOtherFound) {
    for (int removed = 0; removed < 4; ++removed) {
        Entity entity;
        auto position = std::make_shared<Position>();
        auto velocity = std::make_shared<Velocity>();
        auto plain = std::make_shared<entityfixtures::Plain>();
        auto other = std::make_shared<entityfixtures::OtherPlain>();
        entity.add(position).add(velocity).add(plain).add(other);
        // Shares of void let one table hold four unrelated classes. Comparing them compares
        // addresses, so each lookup must give back the very object that was added.
        const std::vector<std::pair<ClassKey, std::shared_ptr<void>>> all = {
            {classKey<Position>(), position},
            {classKey<Velocity>(), velocity},
            {classKey<entityfixtures::Plain>(), plain},
            {classKey<entityfixtures::OtherPlain>(), other}};
        EXPECT_EQ(entity.remove(all[removed].first), all[removed].second);
        for (int at = 0; at < 4; ++at) {
            const auto* found = entity.find(all[at].first);
            if (at == removed) {
                EXPECT_EQ(found, nullptr) << removed;
            } else {
                ASSERT_NE(found, nullptr) << removed << " " << at;
                EXPECT_EQ(*found, all[at].second) << removed << " " << at;
            }
        }
        EXPECT_EQ(entity.getComponents().size(), 3u);
    }
}

TEST(EntityComponentTest, ANullComponentIsRefusedWithAWarning) {
    testsupport::RecordingLog log;
    Entity entity("hero");
    SignalLog signals(entity);
    // A null share has no object to read a runtime class from. The addition is dropped before any
    // signal, and the warning names the entity.
    entity.add(std::shared_ptr<Position>());
    EXPECT_FALSE(entity.has<Position>());
    EXPECT_TRUE(signals.events.empty());
    EXPECT_TRUE(log.contains("warning", "Can't add a null component to the entity \"hero\"."));
}

TEST(EntityComponentTest, AListenerDroppingTheLastOwnerDoesNotPullTheEntityAway) {
    auto entity = std::make_shared<Entity>();
    entity->add(std::make_shared<Position>());
    Entity* raw = entity.get();
    // The capture is by reference, so the reset drops the test's own share, the last one outside
    // the entity, while add is still running.
    raw->componentRemoved.add([&](Entity*, ClassKey) { entity.reset(); });

    // The new component is stored after the removal is dispatched, so the entity must outlive its
    // listener. Once add returns raw may dangle, and only the emptied share is checked.
    raw->add(std::make_shared<Position>());
    EXPECT_EQ(entity, nullptr);
}

// Only an entity with listeners keeps a share of itself while it changes: one with a listener on its
// additions alone must too.
TEST(EntityComponentTest, AnAdditionListenerDroppingTheLastOwnerDoesNotPullTheEntityAway) {
    auto entity = std::make_shared<Entity>();
    Entity* raw = entity.get();
    std::vector<std::string> heard;
    raw->componentAdded.add([&](Entity* added, ClassKey type) {
        entity.reset();
        // Reads the entity after its last outside owner has gone. The result goes into a vector
        // outside the entity, so it can be checked once the entity no longer exists.
        heard.push_back(type.name() + (added->has(type) ? " stored" : " missing"));
    });

    raw->add(std::make_shared<Position>());
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{classKey<Position>().name() + " stored"});
}

// A share handed over is kept without a copy; one lent stays with the caller.
TEST(EntityComponentTest, AMovedComponentIsTakenALentOneShared) {
    Entity entity("hero");
    auto position = std::make_shared<Position>();
    Position* const address = position.get();
    entity.add(std::move(position));
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(entity.get<Position>().get(), address);
    // One share is the entity's and the other is the temporary returned by get. A third would mean
    // that add had kept a copy somewhere.
    EXPECT_EQ(entity.get<Position>().use_count(), 2);

    auto velocity = std::make_shared<Velocity>();
    entity.add(velocity);
    // The caller's share and the entity's.
    EXPECT_EQ(velocity.use_count(), 2);
    EXPECT_EQ(entity.get<Velocity>(), velocity);
}

TEST(EntityReleaseTest, DropsComponentsAndListenersSilentlyAndKeepsTheName) {
    Entity entity("hero");
    entity.add(std::make_shared<Position>());
    SignalLog log(entity);

    entity.release();
    EXPECT_TRUE(entity.getComponents().empty());
    EXPECT_EQ(entity.name(), "hero");
    // The entity stays usable after release, but its listeners are gone, so neither this addition
    // nor the renaming reaches the log.
    entity.add(std::make_shared<Velocity>());
    entity.set_name("other");
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace quorvent::core::entity
