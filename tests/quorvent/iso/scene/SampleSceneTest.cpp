// The sample scene of the design notes, loaded through the scene system over served model archives.
#include "platform/MainLoop.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/depth/components/IsoDepth.h"
#include "quorvent/iso/depth/components/LineBreakDepth.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/motion/PathfindingSystem.h"
#include "quorvent/iso/motion/components/Path.h"
#include "quorvent/iso/render/components/Render.h"
#include "quorvent/iso/scene/SceneFile.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/standard/components/Position2d.h"
#include "quorvent/standard/components/RefPoint.h"
#include "quorvent/standard/graph/core/GraphManager.h"
#include "quorvent/standard/interaction/components/Highlight.h"
#include "quorvent/standard/interaction/components/Interactive.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/SceneTools.h"
#include "support/TempHome.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::iso::scene {
namespace {

using depth::components::IsoDepth;
using depth::components::LineBreakDepth;
using motion::components::Path;
using standard::components::Display;
using standard::components::Position2d;
using standard::interaction::components::Interactive;
using tools::container::Pool;
using tools::math::Point;

// Opened in binary so that zip archives arrive byte for byte. A file that cannot be opened gives
// an empty string and no failure here, so a wrong path shows up only in what is later made of the
// text.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The empty braces make a default iterator, which stands for the end of the stream.
    return {std::istreambuf_iterator<char>(file), {}};
}

// The items of a scene document as XML texts, avatar places apart from the rest, each in document order.
struct ItemTexts {
    // Kept in a list of their own, so a comparison ignores where an avatar place stands among the
    // other items, but not the order within each list.
    std::vector<std::string> avatars;
    std::vector<std::string> others;
};

// The scene as read from the document, written back from what was read: a form in which two documents
// of one scene are equal.
ItemTexts readBack(const pugi::xml_document& document) {
    // Fresh objects on each call, so nothing read from one document can show up in the texts of
    // the other.
    SceneFile file;
    SceneParameters parameters;
    standard::graph::core::GraphManager graphs;
    // EXPECT and not ASSERT, because the fatal form returns without a value and this function has
    // one to return.
    EXPECT_TRUE(file.read(document, "compared", parameters, graphs));
    pugi::xml_document written;
    ItemTexts texts;
    // The items are nodes of "written", which therefore has to live until the loop has turned them
    // into text.
    for (const pugi::xml_node item : file.write(written, parameters, graphs).children("item")) {
        (std::string_view(item.attribute("genre").value()) == "Avatar" ? texts.avatars : texts.others)
            .push_back(testsupport::xmlText(item));
    }
    return texts;
}

// The systems of a game engine that scenes need, loading over a server of the two model archives.
class SampleScene : public testing::Test {
protected:
    // The pool is shared by the whole process and is cleared here and again in the destructor, so
    // no test meets objects pooled by another. Routes, descriptor readers and systems are all in
    // place before a test asks for a scene.
    SampleScene() {
        Pool::clear();
        for (const char* model : {"hall", "guard"}) {
            server.route(
                std::string("/res/models/") + model + ".zip",
                testsupport::HttpResponse(200, fileText(QUORVENT_TEST_DATA "/models/" + std::string(model) + ".zip")));
        }
        // Both declarations name a descriptor file of their own.
        server.route("/res/descriptor.xml",
                     testsupport::HttpResponse(200, fileText(QUORVENT_TEST_DATA "/models/descriptor.xml")));
        modelLoaders->setReaderProv(std::make_shared<model::descriptor::DescriptorReaderFactory>(nullptr, nullptr));
        engine.addSystem(loading, 10);
        engine.addSystem(parsing, 11);
        engine.addSystem(progress, 12);
        engine.addSystem(scenes, 20);
        engine.addSystem(paths, 40);
        engine.addSystem(animation, 50);
        // Keeps the names of loading entities in the order they were added, such as
        // "hall_loading". Tests read from it which models were asked for, and by an unchanged size
        // that nothing was loaded again.
        engine.entityAdded.add([this](const std::shared_ptr<core::entity::Entity>& added) {
            if (added->name().ends_with("_loading")) {
                loads.push_back(added->name());
            }
        });
        // Both signals write into one list, so the order between the disposal of one scene and the
        // readiness of the next can be checked.
        scenes.sceneReady.add([this](const std::string& name) { trace.push_back("ready " + name); });
        scenes.sceneDisposed.add([this](const std::string& name) { trace.push_back("disposed " + name); });
        // Stored under the same path that the tests hand to createLevel.
        assets.addRawText("res/scene.level", fileText(QUORVENT_TEST_DATA "/scenes/sample.xml"));
    }
    // The systems are members declared after the engine and so are destroyed before it. Taking
    // them out first, in the reverse order of their adding, keeps the engine from holding systems
    // that no longer exist.
    ~SampleScene() override {
        for (core::system::System* system :
             std::vector<core::system::System*>{&animation, &paths, &scenes, &progress, &parsing, &loading}) {
            engine.removeSystem(*system);
        }
        // The loop is a single instance that outlives the fixture; it is given two more frames
        // while the server, the assets and the engine still exist.
        testsupport::runFrames(loop, 2);
        Pool::clear();
    }

    // Engine frames between the gaps of the loop until the scene is ready.
    bool untilReady(const std::string& name) {
        // Only the last entry of the trace counts: after "ready scene", a wait for "cellar" goes
        // on until "ready cellar" has been added. One engine update is made before each check, so
        // even a scene that is ready at once gets a frame.
        return testsupport::runUntil(loop, [this, name] {
            engine.update(0.016);
            return !trace.empty() && trace.back() == "ready " + name;
        });
    }

    std::shared_ptr<core::entity::Entity> entity(std::string_view name) const { return engine.getEntity(name); }

    // The order of the members is the order of their construction: the server needs the loop, the
    // tools need the engine, the assets and the server's address, and the scene system needs the
    // creator and the loaders taken from the tools. Moving one above what it uses would hand over
    // an object not yet built.
    testsupport::TempHome home;
    testsupport::RecordingLog log;
    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    assets::Assets assets;
    core::Engine engine;
    testsupport::scenes::SceneTools tools{engine, assets, server.url("/res/")};
    std::shared_ptr<factory::EntityCreator> creator = tools.creator;
    std::shared_ptr<model::ModelLoaderFactory> modelLoaders = tools.modelLoaders;
    standard::loading::LoadingSystem loading;
    standard::loading::ParsingSystem parsing;
    standard::loading::ProgressSystem progress;
    SceneSystem scenes{creator, modelLoaders};
    motion::PathfindingSystem paths;
    animation::AnimationSystem animation;
    std::vector<std::string> loads;
    std::vector<std::string> trace;
};

// Follows one scene from the request through loading to its entities, then writes it to XML and
// compares that with the sample it came from.
TEST_F(SampleScene, LoadsFrameByFrameAndComesBackFromItsXml) {
    // The avatar exists before the scene does, and the pointer is kept to see later what the
    // scene's avatar place did to it.
    const auto avatar = creator->createAvatar("guard");
    ASSERT_NE(creator->createLevel("scene", "res/scene.level", false), nullptr);
    scenes.goToScene("scene");
    engine.update(0.016);
    // Asked for, prepared, loading: nothing made yet.
    EXPECT_TRUE(trace.empty());
    // A single engine update has already started both loads, in this order.
    EXPECT_EQ(loads, (std::vector<std::string>{"hall_loading", "guard_loading"}));
    EXPECT_EQ(entity("wall"), nullptr);
    ASSERT_TRUE(untilReady("scene"));
    // One entry only: readiness is told once, and no disposal is told when there was no scene
    // before.
    EXPECT_EQ(trace, (std::vector<std::string>{"ready scene"}));

    const auto wall = entity("wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->get<LineBreakDepth>()->getDepth(), 40);
    // Fatal on a wrong size, since the next two lines index the points.
    ASSERT_EQ(wall->get<LineBreakDepth>()->getDepthPoints().size(), 2u);
    EXPECT_TRUE(wall->get<LineBreakDepth>()->getDepthPoints()[0]->equals(Point(10, 0)));
    EXPECT_TRUE(wall->get<LineBreakDepth>()->getDepthPoints()[1]->equals(Point(70, 15)));
    EXPECT_TRUE(wall->has<render::components::Render>());
    EXPECT_FALSE(wall->has<Interactive>());

    const auto guard = entity("guard");
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(guard->get<Interactive>(), nullptr);
    EXPECT_TRUE(guard->get<Interactive>()->enable);
    EXPECT_TRUE(guard->has<standard::interaction::components::Highlight>());
    EXPECT_TRUE(guard->has<render::components::Render>());
    EXPECT_EQ(guard->get<IsoDepth>()->depth, 250);
    EXPECT_EQ(guard->get<Position2d>()->get_angle(), 90);
    const auto graph = scenes.currentScene()->graphs->getGraph("graph");
    ASSERT_NE(graph, nullptr);
    // The path refers to its graph weakly, so it is locked first; the pointers are then compared,
    // which asks for the scene's very graph and not for an equal one.
    EXPECT_EQ(guard->get<Path>()->graph.lock(), graph);

    // The same avatar that was made before the scene now has the place, angle, depth and graph the
    // scene gave it.
    EXPECT_TRUE(avatar->get<Position2d>()->coords->equals(Point(200, 400)));
    EXPECT_EQ(avatar->get<Position2d>()->get_angle(), 270);
    EXPECT_EQ(avatar->get<IsoDepth>()->depth, 200);
    EXPECT_EQ(avatar->get<Path>()->graph.lock(), graph);

    const auto start = entity("start_pos");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->has<standard::components::RefPoint>());
    EXPECT_TRUE(start->get<Position2d>()->coords->equals(Point(10, 20)));
    EXPECT_NE(paths.debugPath(), nullptr);

    // One frame of animation shows the wall's first frame: 4 x 5 drawn at (-2, -5) from (90, 300).
    engine.update(0.016);
    // The left edge is 90 - 2 = 88 and the top 300 - 5 = 295, so the rectangle ends at x 92 and y
    // 300. The avatar's place at (200, 400) lies outside, so the limits do not take it in.
    EXPECT_TRUE(scenes.currentScene()->computeLimits().equals(tools::math::Rectangle(88, 295, 4, 5)))
        << scenes.currentScene()->computeLimits().toString();

    pugi::xml_document sample;
    const std::string sampleText = fileText(QUORVENT_TEST_DATA "/scenes/sample.xml");
    ASSERT_TRUE(sample.load_buffer(sampleText.data(), sampleText.size()));
    pugi::xml_document written;
    scenes.currentScene()->toXml(written);
    // Both documents go through the same reading and writing, so differences of mere spelling,
    // such as a default left out, cancel out, while a value lost by toXml still shows.
    const ItemTexts expected = readBack(sample);
    const ItemTexts actual = readBack(written);
    EXPECT_EQ(actual.avatars, expected.avatars);
    EXPECT_EQ(actual.others, expected.others);
}

TEST_F(SampleScene, AChangeOfSceneLeavesNothingOfTheOldOneBehind) {
    creator->createAvatar("guard");
    ASSERT_NE(creator->createLevel("scene", "res/scene.level", false), nullptr);
    // A scene with one reference point and no models, so it can become ready without any download.
    assets.addRawText("res/cellar.level", "<xml><item genre=\"refPoint\" id=\"stairs\"/></xml>");
    ASSERT_NE(creator->createLevel("cellar", "res/cellar.level", false), nullptr);
    scenes.goToScene("scene");
    ASSERT_TRUE(untilReady("scene"));
    // These pointers keep the old guard and its parts alive after the engine has dropped it, so
    // that they can be examined below.
    const auto guard = entity("guard");
    const auto interactive = guard->get<Interactive>();
    // Without a listener added here, the later check for zero listeners would pass even if
    // disposal did nothing.
    interactive->click.add([](const std::string&) {});
    const auto display = guard->get<Display>();

    scenes.goToScene("cellar");
    ASSERT_TRUE(untilReady("cellar"));
    // The old scene is disposed before the new one is told ready, and each event comes once.
    EXPECT_EQ(trace, (std::vector<std::string>{"ready scene", "disposed scene", "ready cellar"}));
    std::vector<std::string> names;
    // Walks the engine's whole list, so a forgotten entity such as the wall would show up. The
    // avatar and both levels outlive the change; "stairs" is the only entity of the new scene.
    for (auto* each = engine.entities().head(); each != nullptr; each = each->next) {
        names.push_back(each->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Avatar", "scene", "cellar", "stairs"}));
    EXPECT_TRUE(guard->getComponentClasses().empty());
    EXPECT_EQ(interactive->click.numListeners(), 0);
    EXPECT_EQ(display->getImage(), nullptr);
    // Neither signal may keep a listener once the scene is ready, or listeners would pile up with
    // each change of scene.
    EXPECT_EQ(progress.completed.numListeners(), 0);
    EXPECT_EQ(engine.updateComplete.numListeners(), 0);

    // Back again: ready at once, from the models already in the library.
    const std::size_t loadCount = loads.size();
    scenes.goToScene("scene");
    // One update without running the loop in between has to be enough here, unlike the first
    // visit, which waits for the archives.
    engine.update(0.016);
    EXPECT_EQ(trace.back(), "ready scene");
    EXPECT_EQ(loads.size(), loadCount);
    EXPECT_TRUE(entity("wall")->has<render::components::Render>());
}

} // namespace
} // namespace quorvent::iso::scene
