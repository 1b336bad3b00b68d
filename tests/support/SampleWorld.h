#pragma once

#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/composition/CompositionSystem.h"
#include "quorvent/iso/depth/DepthSortSystem.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/motion/PathfindingSystem.h"
#include "quorvent/iso/render/FlashRenderSystem.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/tools/container/Pool.h"
#include "support/SceneTools.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The sample world of content/ (made into the build tree, QUORVENT_CONTENT) in the systems of the game's
// engine that scenes need, the script runtime left out: levels and models are loaded by their paths in
// the application folder, as the game loads them, and the renderer draws into a scene layer seen through
// an 800 x 600 camera. The loading layer shows no loading screen.
namespace testsupport {

class SampleWorld {
public:
    static constexpr double frameSeconds = 1.0 / 60;
    static constexpr int width = 800;
    static constexpr int height = 600;

    explicit SampleWorld(std::string folder) {
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication(std::move(folder));
        modelLoaders->setReaderProv(
            std::make_shared<quorvent::iso::model::descriptor::DescriptorReaderFactory>(nullptr, nullptr));
        camera->setSize(width, height);
        camera->centerOn(width / 2.0, height / 2.0, true);
        renderer.setActiveCamera(camera);
        for (const auto& [system, priority] : systems()) {
            engine.addSystem(*system, priority);
        }
        scenes.sceneReady.add([this](const std::string& name) { ready.push_back(name); });
        scenes.sceneFailed.add([this](const std::string& name) { failed.push_back(name); });
    }
    ~SampleWorld() {
        for (const auto& [system, priority] : systems()) {
            engine.removeSystem(*system);
        }
        for (int frame = 0; frame < 2; ++frame) {
            loop.runFrame();
        }
        quorvent::tools::container::Pool::clear();
        platform::Folders::setApplication({});
    }
    SampleWorld(const SampleWorld&) = delete;
    SampleWorld& operator=(const SampleWorld&) = delete;

    // Frames of the engine between the gaps of the loop until done holds; false when it still does not
    // after the limit of real time, which only keeps a broken load from hanging.
    bool frameUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            loop.runFrame();
            engine.update(frameSeconds);
        }
        return true;
    }

    // Loads both level files and the avatar model (as the game declares it), makes the avatar and the
    // levels, then goes to the scene; false when any step does not come through.
    bool enter(const std::string& scene) {
        // Shared: the listener stays while the load never completes.
        auto loaded = std::make_shared<bool>(false);
        progress.completed.addOnce([loaded] { *loaded = true; });
        creator->createLoader({"res/SecurityGate.level", "res/Cellar.level"}, std::nullopt, false,
                              quorvent::assets::AssetsType::text, "levels");
        if (!modelLoaders->create(
                quorvent::iso::model::ModelXmlData("avatar", "", "assets/Avatar/Avatar.zip", "avatar-model"), true) ||
            !frameUntil([loaded] { return *loaded; })) {
            return false;
        }
        avatar = creator->createAvatar("avatar-model");
        for (const char* level : {"SecurityGate", "Cellar"}) {
            if (creator->createLevel(level, std::string("res/") + level + ".level", false) == nullptr) {
                return false;
            }
        }
        return goTo(scene);
    }

    bool goTo(const std::string& scene) {
        scenes.goToScene(scene);
        return frameUntil([this, scene] {
                   return (!ready.empty() && ready.back() == scene) || (!failed.empty() && failed.back() == scene);
               }) &&
               failed.empty();
    }

    // One more frame, then the scene layer as the stage shows it.
    std::shared_ptr<platform::display::BitmapData> drawFrame() {
        engine.update(frameSeconds);
        auto picture = platform::display::BitmapData::create(width, height, true, 0);
        picture->draw(*layer);
        return picture;
    }

    platform::MainLoop& loop = platform::MainLoop::instance();
    quorvent::assets::Assets assets;
    quorvent::core::Engine engine;
    scenes::SceneTools tools{engine, assets, std::nullopt};
    std::shared_ptr<quorvent::iso::factory::EntityCreator> creator = tools.creator;
    std::shared_ptr<quorvent::iso::model::ModelLoaderFactory> modelLoaders = tools.modelLoaders;
    std::shared_ptr<platform::display::Sprite> layer = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<quorvent::standard::camera::Camera> camera = std::make_shared<quorvent::standard::camera::Camera>();
    quorvent::standard::loading::LoadingSystem loading;
    quorvent::standard::loading::ParsingSystem parsing;
    std::shared_ptr<platform::display::Sprite> loadingLayer = std::make_shared<platform::display::Sprite>();
    quorvent::standard::loading::ProgressSystem progress{loadingLayer.get()};
    quorvent::iso::scene::SceneSystem scenes{creator, modelLoaders};
    quorvent::iso::motion::PathfindingSystem paths;
    quorvent::iso::composition::CompositionSystem composition;
    quorvent::iso::animation::AnimationSystem animation;
    quorvent::iso::depth::DepthSortSystem depths;
    quorvent::iso::render::FlashRenderSystem renderer{layer};
    // The names of the scenes that became ready, and of those that failed, in order.
    std::vector<std::string> ready;
    std::vector<std::string> failed;
    std::shared_ptr<quorvent::core::entity::Entity> avatar;

private:
    std::vector<std::pair<quorvent::core::system::System*, std::int32_t>> systems() {
        return {{&loading, 10},     {&parsing, 11},   {&progress, 12}, {&scenes, 20},  {&paths, 40},
                {&composition, 49}, {&animation, 50}, {&depths, 60},   {&renderer, 80}};
    }
};

} // namespace testsupport
