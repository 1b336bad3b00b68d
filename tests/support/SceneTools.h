#pragma once

#include "quorvent/assets/Assets.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "support/FrameModels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// What scenes are made with in the tests of scenes and their entities.
namespace testsupport::scenes {

// A model library, an entity creator over it for the engine and the asset store, and a model loader that
// fetches from base (by default an address where nothing answers; none: paths in the application folder).
struct SceneTools {
    SceneTools(quorvent::core::Engine& engine, quorvent::assets::Assets& assets,
               std::optional<std::string> base = "http://127.0.0.1:9/")
        : creator(std::make_shared<quorvent::iso::factory::EntityCreator>(
              &engine,
              std::make_shared<quorvent::iso::model::ModelComponentFactory>(
                  library, std::make_shared<quorvent::iso::composition::utils::ComposerProvider>()),
              &assets)),
          modelLoaders(std::make_shared<quorvent::iso::model::ModelLoaderFactory>(
              std::make_shared<quorvent::assets::factory::LoaderFactory>(&assets, &engine, std::move(base)), library)) {
    }

    // A model of that id in the library: one image of that size and colour drawn at the offset.
    void addFixModel(const std::string& id, int width, int height, double offsetX, double offsetY,
                     std::uint32_t argb = 0xFFFF0000u) const {
        library->setModelData(
            id, std::make_shared<quorvent::iso::model::ModelData>(id, quorvent::iso::model::ModelType::fix));
        library->setFixModel(id, std::make_shared<quorvent::iso::model::ModelLibrary::FixModel>(
                                     frames::solidImage(width, height, argb), offsetX, offsetY));
    }

    std::shared_ptr<quorvent::iso::model::ModelLibrary> library =
        std::make_shared<quorvent::iso::model::ModelLibrary>();
    std::shared_ptr<quorvent::iso::factory::EntityCreator> creator;
    std::shared_ptr<quorvent::iso::model::ModelLoaderFactory> modelLoaders;
};

} // namespace testsupport::scenes
