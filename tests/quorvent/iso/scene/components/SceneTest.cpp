/*
 * Takes a scene through its life: prepare reads the document, create makes the entities from it,
 * dispose removes them from the engine, and create can then run again without a new prepare. Once
 * made, the entities hold the live state, so the limits and the written XML follow changes made to
 * them and not the document they came from. An avatar is handed to create from outside, and the
 * scene places it without listing it among its own entities. Loading the models is a separate step
 * that needs a prepared scene but no entities.
 */
#include "quorvent/iso/scene/components/Scene.h"

#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/tools/container/Pool.h"
#include "support/RecordingLog.h"
#include "support/SceneTools.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::scene::components {
namespace {

using depth::components::IsoDepth;
using depth::components::LineBreakDepth;
using motion::components::Path;
using standard::components::Display;
using standard::components::Position2d;
using tools::container::Pool;
using tools::math::Point;

// Wraps the items in the root element a scene expects. load_buffer works on its own copy of the
// text, so the local string may go away while the document lives on.
std::shared_ptr<const pugi::xml_document> document(const std::string& items) {
    auto parsed = std::make_shared<pugi::xml_document>();
    const std::string text = "<xml>" + items + "</xml>";
    parsed->load_buffer(text.data(), text.size());
    return parsed;
}

// A scene's entities made by a creator over an engine whose library holds the fix model "panel": a
// 40 x 60 image drawn at (-20, -40).
class SceneTest : public testing::Test {
protected:
    SceneTest() {
        Pool::clear();
        tools.addFixModel("panel", 40, 60, -20, -40);
    }
    ~SceneTest() override { Pool::clear(); }

    // Searches the scene's own list and not the engine, so the avatar is not found this way.
    // Returns null for an unknown name.
    std::shared_ptr<core::entity::Entity> entity(std::string_view name) const {
        const auto found = std::find_if(scene.sceneEntities.begin(), scene.sceneEntities.end(),
                                        [name](const auto& each) { return each->name() == name; });
        return found == scene.sceneEntities.end() ? nullptr : *found;
    }

    // The log comes first so that it is there when later members are built, since a scene can
    // already log from its constructor.
    testsupport::RecordingLog log;
    core::Engine engine;
    assets::Assets assets;
    testsupport::scenes::SceneTools tools{engine, assets};
    std::shared_ptr<model::ModelLibrary> library = tools.library;
    factory::EntityCreator& creator = *tools.creator;
    // Each item serves a case: the wall has absolute depth points, the guard is an NPC and so
    // walks the graph, the door has a type that makes no entity, and the key is mirrored and
    // hidden. The Avatar item holds only a placement for an avatar made elsewhere.
    Scene scene{"hall",
                document("<item genre=\"Graph\"><item genre=\"Graph\" name=\"graph\" freeRoaming=\"0\">"
                         "<item genre=\"Node\" id=\"1\"><x>0</x><y>0</y><z>0</z></item></item></item>"
                         "<item genre=\"Model\"><id>panel</id><resourceFile>models/panel.png</resourceFile></item>"
                         "<item genre=\"SceneryInstance\"><className>wall</className><modelID>panel</modelID>"
                         "<x>90</x><y>300</y><pointSave><x>100</x><y>40</y></pointSave>"
                         "<pointSave><x>160</x><y>55</y></pointSave></item>"
                         "<item genre=\"Avatar\"><x>200</x><y>400</y><z>200</z><defaultAngle>270</defaultAngle>"
                         "<scaleX>-1</scaleX></item>"
                         "<item genre=\"SpriteSetInstance\"><instanceName>guard</instanceName><modelID>panel</modelID>"
                         "<type>NPC</type><x>300</x><y>350</y><z>250</z><clickable>true</clickable></item>"
                         "<item genre=\"SpriteSetInstance\"><instanceName>door</instanceName><type>Door</type></item>"
                         "<item genre=\"SpriteSetInstance\"><instanceName>key</instanceName><modelID>panel</modelID>"
                         "<type>Item</type><x>100</x><y>50</y><scaleX>-1</scaleX><visible>false</visible></item>"
                         "<item genre=\"refPoint\" id=\"start_pos\" x=\"10\" y=\"20\"/>")};
};

// A missing document is logged on construction but does not stop it. The failure shows when
// prepare returns false, and alreadyPrepared stays false.
TEST_F(SceneTest, WithoutDocumentNothingIsPrepared) {
    Scene empty("cellar", nullptr);
    EXPECT_TRUE(log.contains("error", "Xml is null for scene \"cellar\"."));
    EXPECT_FALSE(empty.prepare());
    EXPECT_FALSE(empty.alreadyPrepared);
    EXPECT_TRUE(log.contains("error", "Can't prepare scene \"cellar\" missing xml."));
    EXPECT_EQ(log.entries().back().flag1, "assets");
}

TEST_F(SceneTest, CreateMakesTheEntitiesInFileOrderAndPlacesTheAvatar) {
    ASSERT_TRUE(scene.prepare());
    auto avatar = creator.createAvatar("panel");
    scene.create(creator, avatar);
    // The door is missing because its type makes no entity, and the Avatar item adds none. The
    // other four keep the order of the document.
    ASSERT_EQ(scene.getSceneEntitiesName(), (std::vector<std::string>{"wall", "guard", "key", "start_pos"}));
    const auto line = entity("wall")->get<LineBreakDepth>();
    // The depth is the first point's y. The second point becomes (160 - 90, 55 - 40), measured
    // from the wall's x and that depth.
    EXPECT_EQ(line->getDepth(), 40);
    ASSERT_EQ(line->getDepthPoints().size(), 2u);
    EXPECT_TRUE(line->getDepthPoints()[1]->equals(Point(70, 15)));
    const auto guardPath = entity("guard")->get<Path>();
    ASSERT_NE(guardPath, nullptr);
    // The path holds its graph weakly, hence the lock: the graph lives only as long as something
    // else, such as the scene's graph manager, keeps it.
    EXPECT_EQ(guardPath->graph.lock(), scene.graphs->getGraph("graph"));
    EXPECT_TRUE(entity("guard")->get<standard::interaction::components::Interactive>()->enable);
    EXPECT_FALSE(entity("key")->get<Display>()->visible);
    EXPECT_TRUE(entity("start_pos")->get<Position2d>()->coords->equals(Point(10, 20)));

    EXPECT_TRUE(avatar->get<Position2d>()->coords->equals(Point(200, 400)));
    EXPECT_EQ(avatar->get<Position2d>()->get_angle(), 270);
    // The z of the Avatar item becomes the depth and does not touch the position.
    EXPECT_EQ(avatar->get<IsoDepth>()->depth, 200);
    EXPECT_EQ(avatar->get<Display>()->get_scaleX(), -1);
    EXPECT_EQ(avatar->get<Path>()->graph.lock(), scene.graphs->getGraph("graph"));
    EXPECT_EQ(avatar->get<Path>()->moveSpeed, 150);
}

// The entity has a position but no display, depth or path, and no graph is given. What it lacks is
// skipped and not added, so it still has one component at the end.
TEST_F(SceneTest, AnAvatarWithoutPathIsOnlyPlaced) {
    auto avatar = std::make_shared<core::entity::Entity>("avatar");
    avatar->add(std::make_shared<Position2d>(0, 0, 0));
    Scene::refreshAvatar(*avatar, 5, 6, 90, 2, 2, 7, nullptr);
    EXPECT_TRUE(avatar->get<Position2d>()->coords->equals(Point(5, 6)));
    EXPECT_EQ(avatar->getComponentClasses().size(), 1u);
}

// dispose removes the entities but keeps what was read, which is why alreadyPrepared stays true
// and create works again at once.
TEST_F(SceneTest, DisposeThenCreateMakesTheEntitiesAgain) {
    ASSERT_TRUE(scene.prepare());
    scene.create(creator);
    const std::int32_t withEntities = engine.getEntityQuantity();
    scene.dispose(creator);
    EXPECT_TRUE(scene.sceneEntities.empty());
    EXPECT_EQ(engine.getEntityQuantity(), 0);
    EXPECT_TRUE(scene.alreadyPrepared);
    scene.create(creator);
    EXPECT_EQ(engine.getEntityQuantity(), withEntities);
    EXPECT_EQ(scene.sceneEntities.size(), 4u);
}

TEST_F(SceneTest, LimitsCountStillVisibleImagesOnly) {
    ASSERT_TRUE(scene.prepare());
    scene.create(creator);
    // Only the wall counts: the guard walks, the key is hidden, the point has no image.
    EXPECT_TRUE(scene.computeLimits().equals(tools::math::Rectangle(70, 260, 40, 60)));
    entity("key")->get<Display>()->visible = true;
    // The mirrored key at (100, 50) spans 80 to 120 and 10 to 70.
    EXPECT_TRUE(scene.computeLimits().equals(tools::math::Rectangle(70, 10, 50, 310)));
    scene.dispose(creator);
    // With no image to count, the result is an empty rectangle at the origin and not some leftover
    // extreme value.
    EXPECT_TRUE(scene.computeLimits().equals(tools::math::Rectangle(0, 0, 0, 0)));
}

TEST_F(SceneTest, UsedModelsLoadArchivesFirst) {
    Scene models("models", document("<item genre=\"Model\"><id>a</id><resourceFile>m/a.zip</resourceFile></item>"
                                    "<item genre=\"Model\"><id>b</id><resourceFile>m/b.swf</resourceFile></item>"
                                    "<item genre=\"Model\"><id>c</id><resourceFile>m/c.zip</resourceFile></item>"
                                    "<item genre=\"Model\"><id>d</id><resourceFile>m/d.png</resourceFile></item>"
                                    "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>a</modelID></item>"
                                    "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>b</modelID></item>"
                                    "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>c</modelID></item>"
                                    "<item genre=\"SpriteSetInstance\"><type>Item</type><modelID>d</modelID></item>"));
    ASSERT_TRUE(models.prepare());
    // The list gives bare file names without folders, in the reverse of the order in which the
    // sprites use the models.
    EXPECT_EQ(models.getUsedModelsNamesList(), (std::vector<std::string>{"d.png", "c.zip", "b.swf", "a.zip"}));
    std::vector<std::string> loading;
    // Starting a load adds an entity named after the model id, so watching the additions reveals
    // the order in which loads begin.
    engine.entityAdded.add([&loading](const auto& added) {
        if (added->name().ends_with("_loading")) {
            loading.push_back(added->name());
        }
    });
    model::ModelLoaderFactory& factory = *tools.modelLoaders;
    EXPECT_TRUE(models.loadUsedModels(factory));
    // The two zip files start first, in the order of the document, then the png, and the swf comes
    // last although it stands before the others but one.
    EXPECT_EQ(loading, (std::vector<std::string>{"a_loading", "c_loading", "d_loading", "b_loading"}));

    for (const char* id : {"a", "b", "c", "d"}) {
        library->setModelData(id, std::make_shared<model::ModelData>(id, model::ModelType::fix));
    }
    // The return value tells whether anything has to be loaded. With all four ids in the library
    // there is nothing left to wait for.
    EXPECT_FALSE(models.loadUsedModels(factory));
}

TEST_F(SceneTest, TheWrittenSceneReadsBackAsItIsNow) {
    ASSERT_TRUE(scene.prepare());
    scene.create(creator);
    // The changes are made on the live entities, not on the parsed items, so they reach the second
    // scene only if toXml reads the entities.
    entity("guard")->get<Position2d>()->setCoords(320, 360);
    entity("key")->get<Display>()->setScales(2, 3);

    pugi::xml_document written;
    scene.toXml(written);
    // Both scenes make entities of the same names in one engine, so the first set is removed
    // before the second is made.
    scene.dispose(creator);
    Scene again("again", std::make_shared<pugi::xml_document>(std::move(written)));
    ASSERT_TRUE(again.prepare());
    again.create(creator);
    ASSERT_EQ(again.getSceneEntitiesName(), (std::vector<std::string>{"wall", "guard", "key", "start_pos"}));
    // Taken by index because the entity helper searches the fixture's scene and not this one; the
    // check of the names above fixes the order.
    const auto guard = again.sceneEntities[1];
    EXPECT_TRUE(guard->get<Position2d>()->coords->equals(Point(320, 360)));
    // Having a path again means that the guard's type survived the writing, since it is what makes
    // the guard walk.
    EXPECT_TRUE(guard->has<Path>());
    const auto key = again.sceneEntities[2];
    // The new scales replace the mirrored -1 of the document, while the hidden state, which was
    // not changed, must survive too.
    EXPECT_EQ(key->get<Display>()->get_scaleX(), 2);
    EXPECT_EQ(key->get<Display>()->get_scaleY(), 3);
    EXPECT_FALSE(key->get<Display>()->visible);
    // Getting 40 again shows that the depth line is written in a form that reads back to the same
    // depth.
    EXPECT_EQ(again.sceneEntities[0]->get<LineBreakDepth>()->getDepth(), 40);
    ASSERT_NE(again.graphs->getGraph("graph"), nullptr);
}

} // namespace
} // namespace quorvent::iso::scene::components
