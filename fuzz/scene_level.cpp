// Makes a level from arbitrary bytes, enters its scene with models missing, writes the live scene back
// and reads the written file again.
#include "quorvent/assets/Assets.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/scene/components/Scene.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using quorvent::iso::scene::components::Scene;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvent::assets::Assets assets;
    // The text must be registered before createLevel, under the same path it is given.
    assets.addRawText("res/fuzz.level", std::string(reinterpret_cast<const char*>(data), size));
    quorvent::core::Engine engine;
    // The creator receives the engine and the assets by address, so both are declared first and
    // are destroyed after it. The model library starts empty, which is what leaves the models
    // missing.
    quorvent::iso::factory::EntityCreator creator(
        &engine,
        std::make_shared<quorvent::iso::model::ModelComponentFactory>(
            std::make_shared<quorvent::iso::model::ModelLibrary>(),
            std::make_shared<quorvent::iso::composition::utils::ComposerProvider>()),
        &assets);
    const auto level = creator.createLevel("fuzz", "res/fuzz.level", true);
    // The null test comes first because the scene is fetched through the level.
    if (level == nullptr || !level->get<Scene>()->prepare()) {
        return 0;
    }
    const auto scene = level->get<Scene>();
    const auto avatar = creator.createAvatar("avatar");
    scene->create(creator, avatar);
    scene->computeLimits();
    pugi::xml_document written;
    scene->toXml(written);
    // The document is moved into shared ownership for the second scene, so "written" must not be
    // used after this.
    Scene again("again", std::make_shared<pugi::xml_document>(std::move(written)));
    if (again.prepare()) {
        again.create(creator);
        again.dispose(creator);
    }
    // The scene was created with the avatar, so it is disposed of before the avatar is destroyed.
    scene->dispose(creator);
    creator.destroy(avatar);
    return 0;
}
