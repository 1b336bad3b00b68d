/*
 * Checks how a family keeps a list of nodes, one for each entity that holds the components its
 * node type requires. Feed plays the engine's part: entities made through it report component
 * changes to the family, tests call newEntity and removeEntity, and the list's signals fill an
 * event log. Outside an update a leaving node is cleared at once; inside one it stays readable
 * until the completion signal, after which it can serve another entity. Node pointers kept by the
 * tests can therefore outlive the match they came from.
 */
#include "quorvent/core/node/ComponentMatchingFamily.h"

#include "quorvent/core/entity/Entity.h"
#include "support/EcsFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::core::node {
namespace {

using entity::Entity;
using testsupport::ecs::Animated;
using testsupport::ecs::CompoNode;
using testsupport::ecs::ComposedAnimated;
using testsupport::ecs::Depth;
using testsupport::ecs::DepthNode;
using testsupport::ecs::MaybeCompoNode;
using testsupport::ecs::MoveNode;
using testsupport::ecs::Position;
using testsupport::ecs::Velocity;
using tools::container::classKey;

// A family fed by hand the way the engine feeds it, with the engine's update flag and signal.
template <class NodeT>
class Feed {
public:
    // Both listeners read the node's entity, so it must still be set while nodeRemoved is
    // dispatched; clearing has to come after. They also capture this, so a Feed must stay at the
    // address it was built at.
    Feed() {
        family.nodeList().nodeAdded.add([this](NodeT* node) { events.push_back("added " + node->entity->name()); });
        family.nodeList().nodeRemoved.add([this](NodeT* node) { events.push_back("removed " + node->entity->name()); });
    }

    // Follows the entity's components like the engine does.
    std::shared_ptr<Entity> entity(const std::string& name) {
        auto made = std::make_shared<Entity>(name);
        // Connected before any component is added, so the family also hears of those added ahead
        // of newEntity. The listeners hold this Feed, which has to outlive changes to the entity.
        made->componentAdded.add([this](Entity* e, ClassKey type) { family.componentAddedToEntity(*e, type); });
        made->componentRemoved.add([this](Entity* e, ClassKey type) { family.componentRemovedFromEntity(*e, type); });
        return made;
    }

    NodeList<NodeT>& list() { return family.nodeList(); }

    // Runs `during` as if inside an engine update.
    template <class F>
    void update(F during) {
        updating = true;
        during();
        // The flag drops before the signal goes out, so listeners run as if outside an update.
        // What was parked is released last and so is still alive while they run.
        updating = false;
        updateComplete.dispatch();
        parked.clear();
    }

    bool updating = false;
    signals::Signal0 updateComplete;
    std::vector<std::shared_ptr<void>> parked;
    // Built from the three members above, which must stay declared before it. It refers to the
    // flag rather than copying it, so it sees update() switch it.
    ComponentMatchingFamily<NodeT> family{updating, updateComplete, parked};
    std::vector<std::string> events;
};

TEST(NodeDescriptionTest, NamesEachFieldWithItsClassAndChecks) {
    const auto& fields = NodeDescription<MaybeCompoNode>::of().fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].componentClass, classKey<Position>());
    EXPECT_EQ(fields[0].name, "position");
    EXPECT_FALSE(fields[0].optional);
    EXPECT_FALSE(fields[0].castClass.has_value());
    EXPECT_EQ(fields[1].componentClass, classKey<Animated>());
    EXPECT_EQ(fields[1].name, "animCompo");
    EXPECT_TRUE(fields[1].optional);
    // The class looked up in the entity stays Animated; the cast class is a second one, the type
    // the stored component must have to be put in the field.
    EXPECT_EQ(fields[1].castClass, classKey<ComposedAnimated>());
}

TEST(ComponentMatchingFamilyTest, AnEntityMatchesOnceItHoldsEveryRequiredComponent) {
    Feed<MoveNode> feed;
    auto hero = feed.entity("hero");
    auto position = std::make_shared<Position>();
    auto velocity = std::make_shared<Velocity>();
    hero->add(position);
    feed.family.newEntity(*hero);
    EXPECT_TRUE(feed.list().empty());

    hero->add(velocity);
    ASSERT_NE(feed.list().head(), nullptr);
    MoveNode& node = *feed.list().head();
    EXPECT_EQ(node.entity, hero.get());
    EXPECT_EQ(node.position, position.get());
    EXPECT_EQ(node.velocity, velocity.get());
    EXPECT_EQ(feed.events, std::vector<std::string>{"added hero"});

    // An entity already listed is not added again, so the count of events stays at one.
    feed.family.newEntity(*hero);
    EXPECT_EQ(feed.events.size(), 1u);
}

TEST(ComponentMatchingFamilyTest, AMissingOptionalComponentLeavesItsFieldNull) {
    Feed<DepthNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>());
    feed.family.newEntity(*hero);
    ASSERT_NE(feed.list().head(), nullptr);
    EXPECT_EQ(feed.list().head()->depth, nullptr);
}

TEST(ComponentMatchingFamilyTest, AnOptionalComponentAddedLaterShowsOnlyAfterTheEntityMatchesAgain) {
    Feed<DepthNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>());
    feed.family.newEntity(*hero);

    auto depth = std::make_shared<Depth>();
    hero->add(depth);
    // Depth is optional, so its arrival does not rebuild the node, and the field keeps the null
    // from the first match.
    EXPECT_EQ(feed.list().head()->depth, nullptr);
    EXPECT_EQ(feed.events, std::vector<std::string>{"added hero"});

    // Replacing the required Position makes the entity match afresh, and that match reads the
    // Depth it already holds.
    hero->add(std::make_shared<Position>());
    EXPECT_EQ(feed.list().head()->depth, depth.get());
}

TEST(ComponentMatchingFamilyTest, LosingAnOptionalComponentKeepsTheEntityListedWithTheFieldNull) {
    Feed<DepthNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>()).add(std::make_shared<Depth>());
    feed.family.newEntity(*hero);

    hero->remove<Depth>();
    ASSERT_NE(feed.list().head(), nullptr);
    EXPECT_EQ(feed.list().head()->entity, hero.get());
    EXPECT_EQ(feed.list().head()->depth, nullptr);
    // The node is taken out and the entity matched again, rather than the field being cleared in
    // place, so listeners see a removal and an addition.
    EXPECT_EQ(feed.events, (std::vector<std::string>{"added hero", "removed hero", "added hero"}));
}

TEST(ComponentMatchingFamilyTest, ReplacingAComponentGivesAFreshNode) {
    Feed<MoveNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
    feed.family.newEntity(*hero);

    auto replacement = std::make_shared<Velocity>();
    hero->add(replacement);
    EXPECT_EQ(feed.list().head()->velocity, replacement.get());
    EXPECT_EQ(feed.events, (std::vector<std::string>{"added hero", "removed hero", "added hero"}));
}

TEST(ComponentMatchingFamilyTest, AComponentOfAnotherClassChangesNothing) {
    Feed<MoveNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
    feed.family.newEntity(*hero);
    hero->add(std::make_shared<Depth>());
    hero->remove<Depth>();
    EXPECT_EQ(feed.events, std::vector<std::string>{"added hero"});
}

TEST(ComponentMatchingFamilyTest, ARequiredCastRefusesAComponentOfTheWrongClassAndFreesTheNode) {
    Feed<CompoNode> feed;
    auto plain = feed.entity("plain");
    // The template argument stores the component under Animated, so the lookup succeeds and it is
    // the cast to ComposedAnimated that fails. As the field is required, that refuses the whole
    // entity.
    plain->add<Animated>(std::make_shared<Animated>());
    feed.family.newEntity(*plain);
    EXPECT_TRUE(feed.list().empty());

    auto composed = std::make_shared<ComposedAnimated>();
    auto other = feed.entity("composed");
    other->add<Animated>(composed);
    feed.family.newEntity(*other);
    ASSERT_NE(feed.list().head(), nullptr);
    EXPECT_EQ(feed.list().head()->animCompo, composed.get());
    EXPECT_EQ(feed.list().head()->entity, other.get());
}

TEST(ComponentMatchingFamilyTest, AnEntityLackingALaterRequiredComponentLeavesNoTraceOnTheNextMatch) {
    Feed<MoveNode> feed;
    // Half has the first required component and lacks the second, so its match fails partway.
    // Nothing of it may show in the node later given to whole.
    auto half = feed.entity("half");
    half->add(std::make_shared<Position>());
    feed.family.newEntity(*half);
    EXPECT_TRUE(feed.list().empty());

    auto whole = feed.entity("whole");
    auto position = std::make_shared<Position>();
    auto velocity = std::make_shared<Velocity>();
    whole->add(position).add(velocity);
    feed.family.newEntity(*whole);
    ASSERT_NE(feed.list().head(), nullptr);
    EXPECT_EQ(feed.list().head()->entity, whole.get());
    EXPECT_EQ(feed.list().head()->position, position.get());
    EXPECT_EQ(feed.list().head()->velocity, velocity.get());

    // Completing half needs no further newEntity call: the component signal triggers the match,
    // and the node goes in behind whole's.
    half->add(std::make_shared<Velocity>());
    ASSERT_NE(feed.list().tail(), feed.list().head());
    EXPECT_EQ(feed.list().tail()->entity, half.get());
    EXPECT_EQ(feed.events, (std::vector<std::string>{"added whole", "added half"}));
}

TEST(ComponentMatchingFamilyTest, AnOptionalCastOfTheWrongClassLeavesTheFieldNull) {
    Feed<MaybeCompoNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>()).add<Animated>(std::make_shared<Animated>());
    feed.family.newEntity(*hero);
    ASSERT_NE(feed.list().head(), nullptr);
    // Where a required cast would refuse the entity, a failed optional one counts as a missing
    // component, so the entity is listed on its Position alone.
    EXPECT_EQ(feed.list().head()->animCompo, nullptr);
}

// A narrowed class whose key is not its first base, so that the narrowed address differs from the
// stored one, in a node with members of its own between the fields.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};
// The order of the bases matters: with ComposedAnimated first the two addresses could coincide,
// and the check that they differ would fail.
struct TaggedAnimated : Tagged, ComposedAnimated {};

// The plain members start with values other than zero, so a write at a wrong offset or a reset of
// the whole node would show.
struct MixedNode : Node<MixedNode> {
    int before = 11;
    Position* position = nullptr;
    char between = 'b';
    TaggedAnimated* animated = nullptr;
    double after = 2.5;

    static Description describe() {
        return Description()
            .component(&MixedNode::position, "position")
            .cast<Animated, TaggedAnimated>(&MixedNode::animated, "animated");
    }
};

TEST(ComponentMatchingFamilyTest, FieldsAreFilledAndClearedInPlaceLeavingTheNodesOtherMembers) {
    Feed<MixedNode> feed;
    auto hero = feed.entity("hero");
    auto position = std::make_shared<Position>();
    auto animated = std::make_shared<TaggedAnimated>();
    hero->add(position).add<Animated>(animated);
    feed.family.newEntity(*hero);
    ASSERT_NE(feed.list().head(), nullptr);
    MixedNode* node = feed.list().head();
    EXPECT_EQ(node->position, position.get());
    EXPECT_EQ(node->animated, animated.get());
    // The casts to void compare raw addresses. As typed pointers, the derived one would be
    // converted to its base and the two would be equal, hiding the adjustment that narrowing has
    // to make.
    EXPECT_NE(static_cast<void*>(node->animated), static_cast<void*>(static_cast<Animated*>(animated.get())));

    // No update runs, so both fields are cleared by the time this returns. Reading node afterwards
    // relies on the family keeping the memory of a node that has left.
    feed.family.removeEntity(*hero);
    EXPECT_EQ(node->position, nullptr);
    EXPECT_EQ(node->animated, nullptr);
    EXPECT_EQ(node->before, 11);
    EXPECT_EQ(node->between, 'b');
    EXPECT_EQ(node->after, 2.5);
}

TEST(ComponentMatchingFamilyTest, OutsideAnUpdateALeavingNodeIsClearedAtOnce) {
    Feed<MoveNode> feed;
    auto hero = feed.entity("hero");
    hero->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
    feed.family.newEntity(*hero);
    MoveNode* node = feed.list().head();

    feed.family.removeEntity(*hero);
    EXPECT_EQ(node->entity, nullptr);
    EXPECT_EQ(node->position, nullptr);
    EXPECT_EQ(node->velocity, nullptr);
    EXPECT_EQ(node->next, nullptr);
}

TEST(ComponentMatchingFamilyTest, DuringAnUpdateALeavingNodeStaysReadableUntilTheUpdateCompletes) {
    Feed<MoveNode> feed;
    std::vector<std::shared_ptr<Entity>> entities;
    for (const char* name : {"a", "b", "c"}) {
        entities.push_back(feed.entity(name));
        entities.back()->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
        feed.family.newEntity(*entities.back());
    }
    MoveNode* a = feed.list().head();
    MoveNode* b = a->next;
    auto position = b->position;

    feed.update([&] {
        // The list is a, b, c. Taking b out first relinks a to c, then a leaves with that link
        // kept: both end up pointing at c, so a loop standing on either node can go on.
        b->entity->remove<Velocity>();
        feed.family.removeEntity(*entities[0]);
        // Two nodes have left, yet one listener serves both.
        EXPECT_EQ(feed.updateComplete.numListeners(), 1);
        EXPECT_EQ(b->entity, entities[1].get());
        EXPECT_EQ(b->position, position);
        EXPECT_NE(b->velocity, nullptr);
        EXPECT_EQ(b->next->entity, entities[2].get());
        EXPECT_EQ(a->next, b->next);
    });
    EXPECT_EQ(feed.updateComplete.numListeners(), 0);

    // Freed nodes come back for the next matches, with nothing left of their former entity.
    auto d = feed.entity("d");
    d->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
    feed.family.newEntity(*d);
    MoveNode* reused = feed.list().tail();
    EXPECT_TRUE(reused == a || reused == b);
    EXPECT_EQ(reused->entity, d.get());
}

TEST(ComponentMatchingFamilyTest, ARecycledNodeDoesNotKeepAnOptionalComponentOfItsFormerEntity) {
    Feed<DepthNode> feed;
    auto first = feed.entity("first");
    first->add(std::make_shared<Position>()).add(std::make_shared<Depth>());
    feed.family.newEntity(*first);
    DepthNode* node = feed.list().head();

    feed.update([&] { feed.family.removeEntity(*first); });
    auto second = feed.entity("second");
    second->add(std::make_shared<Position>());
    feed.family.newEntity(*second);
    // Proves the reuse first: with a newly made node, the null depth below would say nothing about
    // clearing.
    ASSERT_EQ(feed.list().head(), node);
    EXPECT_EQ(node->depth, nullptr);
}

TEST(ComponentMatchingFamilyTest, CleanUpEmptiesTheListAndLetsEntitiesMatchAgain) {
    Feed<MoveNode> feed;
    std::vector<std::shared_ptr<Entity>> entities;
    for (const char* name : {"a", "b"}) {
        entities.push_back(feed.entity(name));
        entities.back()->add(std::make_shared<Position>()).add(std::make_shared<Velocity>());
        feed.family.newEntity(*entities.back());
    }
    feed.events.clear();
    feed.family.cleanUp();
    EXPECT_TRUE(feed.list().empty());
    EXPECT_EQ(feed.events, (std::vector<std::string>{"removed a", "removed b"}));

    // Works only if cleanUp also forgot which entities were listed; otherwise this call would be
    // ignored like a repeated newEntity.
    feed.family.newEntity(*entities[1]);
    EXPECT_EQ(feed.list().head()->entity, entities[1].get());
}

} // namespace
} // namespace quorvent::core::node
