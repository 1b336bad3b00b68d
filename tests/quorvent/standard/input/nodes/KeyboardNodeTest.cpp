/*
 * Checks that an entity put into the engine shows up in the node list matching its component: one
 * list for a single binding, another for a group of them.
 */
#include "quorvent/standard/input/nodes/KeyboardNode.h"

#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/input/components/KeyboardMultiInput.h"
#include "quorvent/standard/input/nodes/KeyboardMultiNode.h"

#include <gtest/gtest.h>

#include <memory>

using quorvent::core::Engine;
using quorvent::core::entity::Entity;
using quorvent::standard::input::components::KeyboardInput;
using quorvent::standard::input::components::KeyboardMultiInput;
using quorvent::standard::input::nodes::KeyboardMultiNode;
using quorvent::standard::input::nodes::KeyboardNode;

TEST(KeyboardNodeTest, EntitiesWithBindingsGetTheirNodes) {
    Engine engine;
    auto single = std::make_shared<Entity>("single");
    auto input = KeyboardInput::create(68);
    single->add(input);
    auto several = std::make_shared<Entity>("several");
    auto multi = std::make_shared<KeyboardMultiInput>();
    several->add(multi);
    engine.addEntity(single);
    engine.addEntity(several);

    // The lists are asked for after the entities joined, so entities already present must be
    // picked up too.
    auto& singles = engine.getNodeList<KeyboardNode>();
    ASSERT_NE(singles.head(), nullptr);
    EXPECT_EQ(singles.head()->input, input.get());
    // No second node: the entity with the group does not count as a single binding.
    EXPECT_EQ(singles.head()->next, nullptr);
    auto& multis = engine.getNodeList<KeyboardMultiNode>();
    ASSERT_NE(multis.head(), nullptr);
    EXPECT_EQ(multis.head()->multi, multi.get());
    EXPECT_EQ(multis.head()->entity, several.get());
}
