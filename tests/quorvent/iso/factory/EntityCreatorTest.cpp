/*
 * Checks that the creators assemble entities of different kinds with the right components, link
 * them to the engine, and take them apart again for reuse. Creation calls pass positions, scales,
 * depths and a model name, and the tests read the resulting components back or look for the logged
 * message when something is missing. The pool is shared by the whole process, so it is emptied
 * around the tests; several of them then compare object identity to prove that a destroyed entity
 * and its components come back clean of their former state. The last test covers labels through a
 * separate creator with its own engine.
 */
#include "quorvent/iso/factory/EntityCreator.h"

#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/factory/SpecialDisplayCreator.h"
#include "quorvent/iso/label/components/Label.h"
#include "quorvent/iso/misc/components/Follow.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/iso/scene/components/Avatar.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/ModelInfos.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"
#include "quorvent/standard/graph/waypointGraph/WaypointGraph.h"
#include "quorvent/standard/interaction/components/GlowHighlight.h"
#include "quorvent/standard/interaction/components/Highlight.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/interaction/components/PointerMovement.h"
#include "quorvent/standard/loading/components/AssetsLoader.h"
#include "quorvent/standard/loading/components/AssetsStorer.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"
#include "support/SceneTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::factory {
namespace {

using depth::components::IsoDepth;
using depth::components::LineBreakDepth;
using motion::components::Path;
using render::components::Render;
using standard::components::Display;
using standard::components::ModelInfos;
using standard::components::Position2d;
using standard::interaction::components::GlowHighlight;
using standard::interaction::components::Highlight;
using standard::interaction::components::Interactive;
using tools::container::Pool;
using tools::math::Point;

// An engine, and a library holding the fix model "lamp" (a 4 x 4 image drawn at (-2, -4)).
class EntityCreatorTest : public testing::Test {
protected:
    EntityCreatorTest() {
        // Objects left in the pool by an earlier test could otherwise be handed out here and upset
        // the identity checks.
        Pool::clear();
        tools.addFixModel("lamp", 4, 4, -2, -4);
    }
    ~EntityCreatorTest() override { Pool::clear(); }

    // Members are built in this order and destroyed in reverse: the tools refer to the engine and
    // the assets, and creator refers into the tools, so the order must stay.
    testsupport::RecordingLog log;
    core::Engine engine;
    assets::Assets assets;
    testsupport::scenes::SceneTools tools{engine, assets};
    EntityCreator& creator = *tools.creator;
    // A path holds its graph only weakly, so something else has to own it for as long as a test
    // runs.
    std::shared_ptr<standard::graph::core::Graph> graph =
        std::make_shared<standard::graph::waypointGraph::WaypointGraph>("graph");
};

TEST_F(EntityCreatorTest, ACharacterComesCompleteIntoTheEngine) {
    // Of the two closing flags, the first gives the character its highlight and interaction, and
    // the second sets whether that interaction starts enabled.
    const auto npc = creator.createNpc("guard", 10, 20, 90, 1, 1, 300, graph, "lamp", true, false);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(engine.getEntity("guard"), npc);
    EXPECT_EQ(npc->get<Position2d>()->coords->x, 10);
    EXPECT_EQ(npc->get<Position2d>()->coords->y, 20);
    EXPECT_EQ(npc->get<Position2d>()->get_angle(), 90);
    EXPECT_EQ(npc->get<IsoDepth>()->depth, 300);
    // No speed is passed in; 150 is what a path gets by default, and the avatar below gets the
    // same.
    EXPECT_EQ(npc->get<Path>()->moveSpeed, 150);
    EXPECT_EQ(npc->get<Path>()->graph.lock(), graph);
    EXPECT_EQ(npc->get<Display>()->get_scaleX(), 1);
    EXPECT_NE(npc->get<Display>()->getImage(), nullptr);
    EXPECT_TRUE(npc->has<Render>());
    EXPECT_EQ(npc->get<ModelInfos>()->modelName, "lamp");
    // The glow is stored under its base class Highlight, so it is looked up by that class and the
    // cast then shows which kind it is.
    const auto glow = std::dynamic_pointer_cast<GlowHighlight>(npc->get<Highlight>());
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(npc->get<Interactive>(), nullptr);
    EXPECT_FALSE(npc->get<Interactive>()->enable);

    // With the first flag false, the second has no effect: there is no interaction to enable.
    const auto plain = creator.createNpc("walker", 0, 0, 0, 1, 1, 0, graph, "lamp", false, true);
    EXPECT_FALSE(plain->has<Highlight>());
    EXPECT_FALSE(plain->has<Interactive>());
}

TEST_F(EntityCreatorTest, KindsGetTheirComponents) {
    const auto item = creator.createItem("key", 5, 6, 45, -1, 2, 7, "lamp", true, true);
    EXPECT_EQ(item->get<IsoDepth>()->depth, 7);
    EXPECT_FALSE(item->has<Path>());
    // A negative scale is passed on as it is, so a mirrored item stays mirrored.
    EXPECT_EQ(item->get<Display>()->get_scaleX(), -1);
    EXPECT_EQ(item->get<Display>()->get_scaleY(), 2);
    EXPECT_TRUE(item->get<Interactive>()->enable);

    // The points are already in ascending x, so the line's sorting leaves them in this order for
    // the comparison below.
    const std::vector<EntityCreator::PointPtr> points = {std::make_shared<Point>(10, 0),
                                                         std::make_shared<Point>(70, 15)};
    const auto wall = creator.createBg("wall", 90, 300, 1, 1, 40, points, "lamp", false, false);
    const auto line = wall->get<LineBreakDepth>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getDepth(), 40);
    // This compares shared pointers, so the line must hold the very same point objects and not
    // copies. Moving a line's local points therefore reaches the caller's points too.
    EXPECT_EQ(line->getDepthPoints(), points);
    EXPECT_EQ(wall->get<Position2d>()->get_angle(), 0);
    // A background takes its depth from its line, and so has no single depth value of its own.
    EXPECT_FALSE(wall->has<IsoDepth>());

    // A reference point only marks a place, hence the position without a display.
    const auto start = creator.createRefPoint("start_pos", 10, 20);
    EXPECT_TRUE(start->has<standard::components::RefPoint>());
    EXPECT_TRUE(start->get<Position2d>()->coords->equals(Point(10, 20)));
    EXPECT_FALSE(start->has<Display>());

    const auto avatar = creator.createAvatar("lamp");
    EXPECT_EQ(avatar->name(), "Avatar");
    EXPECT_EQ(avatar->get<Path>()->moveSpeed, 150);
    // The avatar is created without a graph, so its path has nothing to walk on until one is
    // assigned.
    EXPECT_EQ(avatar->get<Path>()->graph.lock(), nullptr);
    EXPECT_FALSE(avatar->has<Interactive>());
    EXPECT_TRUE(avatar->has<standard::interaction::components::PointerMovement>());
    EXPECT_TRUE(avatar->has<scene::components::Avatar>());
    // The item, the wall, the reference point and the avatar: each creation added exactly one
    // entity.
    EXPECT_EQ(engine.getEntityQuantity(), 4);
}

TEST_F(EntityCreatorTest, AMissingModelLeavesTheEntityUndrawnButNamed) {
    // An unknown model is no reason to return null. The entity keeps its position and depth, so it
    // can still be found and placed, but it gets neither a display nor a render component.
    const auto item = creator.createItem("ghost", 1, 2, 0, 1, 1, 3, "nowhere", false, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(engine.getEntity("ghost"), item);
    EXPECT_TRUE(item->has<Position2d>());
    EXPECT_TRUE(item->has<IsoDepth>());
    EXPECT_FALSE(item->has<Display>());
    EXPECT_FALSE(item->has<Render>());
    // The requested name is kept even though the lookup failed, so the entity still tells which
    // model it lacks.
    EXPECT_EQ(item->get<ModelInfos>()->modelName, "nowhere");
    EXPECT_TRUE(log.contains("warning", "model \"nowhere\" doesn't exists in library."));
}

TEST_F(EntityCreatorTest, LoadersAndStorers) {
    const auto loader =
        creator.createLoader({"res/a.level"}, std::string("http://base/"), true, assets::AssetsType::text);
    // This is the name used when the caller gives none; the storer below shows a name being
    // passed.
    EXPECT_EQ(loader->name(), "easy-loader");
    EXPECT_TRUE(loader->get<standard::loading::components::AssetsLoader>()->hasAsset("res/a.level"));
    const auto progress = loader->get<standard::loading::components::Progress>();
    EXPECT_EQ(progress->weight, 1);
    EXPECT_TRUE(progress->removeOnComplete);

    const auto storer = creator.createStorer({"res/b.zip"}, std::nullopt, true, std::nullopt, "cache-filler");
    EXPECT_EQ(storer->name(), "cache-filler");
    // A storer is registered under the loader's class, so code that asks for a loader finds it
    // too. The cast tells the two apart.
    EXPECT_NE(std::dynamic_pointer_cast<standard::loading::components::AssetsStorer>(
                  storer->get<standard::loading::components::AssetsLoader>()),
              nullptr);
}

TEST_F(EntityCreatorTest, LevelsFromStoredText) {
    assets.addRawText("res/hall.level", "<xml><item genre=\"Scale\"><scale>2</scale></item></xml>");
    const auto level = creator.createLevel("hall", "res/hall.level", false);
    ASSERT_NE(level, nullptr);
    const auto scene = level->get<scene::components::Scene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name, "hall");
    // The scene's parameters are read from the level by prepare, so it has to succeed before
    // params is used.
    ASSERT_TRUE(scene->prepare());
    EXPECT_EQ(scene->params->getScale(), 2);

    // The text must already be in the assets: a path not stored there gives null and an error
    // naming both the file and the level.
    EXPECT_EQ(creator.createLevel("cellar", "res/cellar.level", false), nullptr);
    EXPECT_TRUE(log.contains("error", "Level file \"res/cellar.level\" not found in Assets for level \"cellar\"."));
    assets.addRawText("res/broken.level", "<xml>\n <item>\n</xml>");
    EXPECT_EQ(creator.createLevel("broken", "res/broken.level", false), nullptr);
    EXPECT_TRUE(log.contains("error",
                             "Can't parse \"res/broken.level\" file, reason : Start-end tags mismatch at line 3, "
                             "column 3"))
        << log.problems();
    // Only the first level was made; the two failures left nothing behind in the engine.
    EXPECT_EQ(engine.getEntityQuantity(), 1);
}

// What the scene finds wrong in its level names the file and the line.
TEST_F(EntityCreatorTest, ALevelsMistakesNameItsFileAndLine) {
    // The item has no content, so the scene drops it but is still created. Two spaces and the
    // bracket come before the tag's name, which puts it at column 4.
    assets.addRawText("res/hall.level", "<xml>\n  <item genre=\"SceneryInstance\"/>\n</xml>");
    const auto level = creator.createLevel("hall", "res/hall.level", false);
    ASSERT_NE(level, nullptr);
    level->get<scene::components::Scene>()->prepare();
    EXPECT_TRUE(log.mentions("error", "item \"SceneryInstance\" left out (in \"res/hall.level\", line 2, column 4)"))
        << log.problems();

    // An entity whose model is not there is made all the same, undrawn, and the level is named.
    assets.addRawText(
        "res/cellar.level",
        "<xml><item genre=\"Model\"><id>ghost</id><name>ghost</name><resourceFile>models/ghost.zip</resourceFile>"
        "</item><item genre=\"SpriteSetInstance\"><instanceName>spook</instanceName><modelID>ghost</modelID>"
        "<type>Item</type><x>1</x><y>2</y><z>3</z></item><item genre=\"SpriteSetInstance\"><instanceName>stray"
        "</instanceName><modelID>nobody</modelID><type>Item</type><x>1</x><y>2</y><z>3</z></item></xml>");
    const auto cellar = creator.createLevel("cellar", "res/cellar.level", false)->get<scene::components::Scene>();
    // Missing models do not stop the preparation; the warnings are checked after create has made
    // the entities.
    ASSERT_TRUE(cellar->prepare());
    cellar->create(creator, nullptr);
    EXPECT_EQ(cellar->sceneEntities.size(), 2u);
    EXPECT_TRUE(log.contains(
        "warning",
        "\"res/cellar.level\": \"spook\" is not drawn: its model \"ghost\" did not load from \"models/ghost.zip\""))
        << log.problems();
    EXPECT_TRUE(log.contains("warning",
                             "\"res/cellar.level\": \"stray\" is not drawn: its model \"nobody\" is not declared in "
                             "the level"))
        << log.problems();
}

// With the link off, the caller decides if and when an entity joins an engine. Destroying one that
// has not joined any must work as well.
TEST_F(EntityCreatorTest, WithoutAutoLinkTheEngineIsUntouched) {
    creator.autoLinkToEngine = false;
    const auto item = creator.createItem("key", 0, 0, 0, 1, 1, 0, "lamp", false, false);
    const auto point = creator.createRefPoint("p", 0, 0);
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_EQ(item->engine(), nullptr);
    creator.destroy(item);
    creator.destroy(point);
    EXPECT_EQ(engine.getEntityQuantity(), 0);
}

TEST_F(EntityCreatorTest, DestroyLeavesTheHoldingEngineBeforeComponentsArePooled) {
    creator.autoLinkToEngine = false;
    const auto npc = creator.createNpc("guard", 10, 20, 90, 1, 1, 300, graph, "lamp", true, true);
    // Added by its caller, not by the creator: it must still leave before its parts are reused.
    engine.addEntity(npc);
    // These pointers are kept to recognise the same objects when the pool hands them out again.
    const auto position = npc->get<Position2d>();
    const auto path = npc->get<Path>();
    // The creator did not add this entity, so it must go by the engine that holds it and not by
    // its own autoLinkToEngine flag.
    creator.destroy(npc);
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_EQ(npc->engine(), nullptr);
    EXPECT_TRUE(npc->getComponentClasses().empty());

    creator.autoLinkToEngine = true;
    const auto again = creator.createNpc("other", 1, 2, 0, 1, 1, 0, nullptr, "lamp", false, false);
    // The pool returns the same entity object under a new name, so a pointer kept after destroy
    // may end up referring to a different character.
    EXPECT_EQ(again, npc);
    EXPECT_EQ(again->name(), "other");
    EXPECT_EQ(again->get<Position2d>(), position);
    EXPECT_TRUE(position->coords->equals(Point(1, 2)));
    EXPECT_EQ(again->get<Path>(), path);
    // The path had a graph in its previous use. Passing null must clear it, or the new character
    // would keep the old one.
    EXPECT_EQ(path->graph.lock(), nullptr);
    // The previous owner was interactive; none of that may carry over to an entity created without
    // it.
    EXPECT_FALSE(again->has<Interactive>());
}

TEST_F(EntityCreatorTest, DestroyingTwiceIsALoggedNoOpAndPoolsTheEntityOnce) {
    const auto npc = creator.createNpc("guard", 10, 20, 90, 1, 1, 300, graph, "lamp", false, false);
    const auto path = npc->get<Path>();
    int heard = 0;
    // The listeners are added before the entity is destroyed, to see whether they survive the
    // path's stay in the pool.
    path->finished.add([&heard] { ++heard; });
    path->changed.add([&heard] { ++heard; });
    creator.destroy(npc);
    creator.destroy(npc);
    EXPECT_TRUE(log.contains("warning", "The entity \"guard\" is destroyed again: nothing is done"));

    // Had the second destroy pooled the entity again, these two calls would get the same object
    // and the name "b" would overwrite "a".
    const auto first = creator.createRefPoint("a", 0, 0);
    const auto second = creator.createRefPoint("b", 0, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "a");
    // The pooled path comes without the listeners of its previous owner.
    const auto walker = creator.createNpc("walker", 0, 0, 0, 1, 1, 0, graph, "lamp", false, false);
    // An assertion, because with a different path the silent listeners below would prove nothing.
    ASSERT_EQ(walker->get<Path>(), path);
    path->finished.dispatch();
    path->changed.dispatch();
    EXPECT_EQ(heard, 0);
}

// There is no fixture here, so the test empties the shared pool itself, both before and after.
TEST(SpecialDisplayCreator, LabelsAndFollowingLabels) {
    Pool::clear();
    core::Engine engine;
    SpecialDisplayCreator creator(&engine);
    auto target = std::make_shared<core::entity::Entity>("guard");
    target->add(std::make_shared<Position2d>(100, 50, 0));
    target->add(std::make_shared<IsoDepth>(30));

    // The label starts at (0, 0) with depth 0 although its target is at (100, 50) with depth 30:
    // creation only records whom to follow and at what offset.
    const auto label = creator.createFollowingLabel("tag", *target, "Hello", 0, -40, 1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(engine.getEntity("tag"), label);
    EXPECT_TRUE(label->get<Position2d>()->coords->equals(Point(0, 0)));
    EXPECT_EQ(label->get<IsoDepth>()->depth, 0);
    EXPECT_EQ(label->get<label::components::Label>()->get_text(), "Hello");
    EXPECT_FALSE(label->has<Render>());
    // The label's image is what its display shows.
    ASSERT_NE(label->get<Display>()->getImage(), nullptr);
    // Display and label share one image object, so there is no second copy to keep in step.
    EXPECT_EQ(label->get<Display>()->getImage(), label->get<label::components::Label>()->imgWithOffset);
    const auto follow = label->get<misc::components::Follow>();
    ASSERT_NE(follow, nullptr);
    // The follower points weakly at the target's position component, not at the entity, and so
    // does not keep it alive. The target was given no display, hence the empty targetDisplay.
    EXPECT_EQ(follow->target.lock(), target->get<Position2d>());
    EXPECT_EQ(follow->targetDisplay.lock(), nullptr);
    EXPECT_EQ(follow->offsetY, -40);

    const auto display = label->get<Display>();
    creator.destroy(label);
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    // The pool was empty at the start, so getting this very display back shows that destroy
    // returned it.
    EXPECT_EQ(Pool::get<Display>(), display);
    Pool::clear();
}

} // namespace
} // namespace quorvent::iso::factory
