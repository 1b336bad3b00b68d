/*
 * Maps method names to makers and builds the storing method for a model from the containers its
 * library holds. create() looks the name up and runs the maker, which fetches the containers by
 * the model's id and passes them to the new method. A maker whose containers are missing gives
 * null, so a known name is no promise of a method. The composed flag chooses between simple and
 * composed containers where a method supports both.
 */
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/storer/method/BinaryZMapAtlasStoring.h"
#include "quorvent/iso/model/storer/method/BinaryZMapStoring.h"
#include "quorvent/iso/model/storer/method/SingleBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SingleDepthBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SpeechVideoStoring.h"
#include "quorvent/iso/model/storer/method/SpriteSheetStoring.h"
#include "quorvent/iso/model/storer/method/VideoAngleStoring.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::iso::model::storer::method::factory {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

// The names registered here are the ones create() accepts until addMethod adds more.
StoringMethodFactory::StoringMethodFactory() {
    m_creationFunc["bitmap-single"] = &StoringMethodFactory::singleBitmap;
    m_creationFunc["bitmap-depth-zmap"] = &StoringMethodFactory::depthBitmap;
    m_creationFunc["binary-depth-zmap"] = &StoringMethodFactory::depthBinary;
    m_creationFunc["binary-depth-zmap-atlas"] = &StoringMethodFactory::depthBinaryAtlas;
    m_creationFunc["spritesheet"] = &StoringMethodFactory::spritesheet;
    // Needs a lambda because videoAngle reads a member of this factory, while the other makers are
    // static. The captured this ties the entry to this object, so the factory must outlive it and
    // a copy would still read the original's flag.
    m_creationFunc["swf-video-angle"] = [this](ModelLibrary& lib, const ModelData& data) {
        return videoAngle(lib, data);
    };
    m_creationFunc["speech-video"] = &StoringMethodFactory::speechAnim;
}

std::shared_ptr<IStoringMethod> StoringMethodFactory::create(std::string_view name, ModelLibrary& lib,
                                                             const ModelData& data) {
    // Looking up with find keeps an unknown name from leaving an empty maker in the map.
    const auto maker = m_creationFunc.find(name);
    if (maker == m_creationFunc.end()) {
        Monitoring::log(Criticality::critical,
                        formatText("Can't create IStoringMethod from type \"{}\", returning \"null\".", name), "assets",
                        "", "");
        return nullptr;
    }
    // May be null as well, when the library lacks a container. The makers log nothing in that
    // case, unlike the unknown name above.
    return maker->second(lib, data);
}

// A name already present has its maker replaced, so a built-in method can be swapped by
// registering under its name. Methods created earlier are not affected.
void StoringMethodFactory::addMethod(const std::string& name, Maker maker) {
    m_creationFunc[name] = std::move(maker);
}

// The null argument tells SingleBitmapStoring which path to take: a null simple model selects the
// composed one. A missing container is caught here, since a method built without either would
// refuse every resource.
std::shared_ptr<IStoringMethod> StoringMethodFactory::singleBitmap(ModelLibrary& lib, const ModelData& data) {
    if (data.composed) {
        auto model = lib.getComposedModel(data.id);
        return model == nullptr ? nullptr : std::make_shared<SingleBitmapStoring>(nullptr, std::move(model));
    }
    auto model = lib.getSimpleModel(data.id);
    return model == nullptr ? nullptr : std::make_shared<SingleBitmapStoring>(std::move(model), nullptr);
}

// The composed flag is not consulted, because depth maps go only into the composed z-map model.
std::shared_ptr<IStoringMethod> StoringMethodFactory::depthBitmap(ModelLibrary& lib, const ModelData& data) {
    auto model = lib.getComposedModelZMap(data.id);
    return model == nullptr ? nullptr : std::make_shared<SingleDepthBitmapStoring>(std::move(model));
}

// Needs the composition manager besides the model, as the number of available elements comes from
// there. The number is read once, when the method is made.
std::shared_ptr<IStoringMethod> StoringMethodFactory::depthBinary(ModelLibrary& lib, const ModelData& data) {
    auto model = lib.getComposedModelZMap(data.id);
    const auto manager = lib.getCompositionManager(data.id);
    if (model == nullptr || manager == nullptr) {
        return nullptr;
    }
    return std::make_shared<BinaryZMapStoring>(std::move(model), manager->getAvailableElementNumber());
}

std::shared_ptr<IStoringMethod> StoringMethodFactory::depthBinaryAtlas(ModelLibrary& lib, const ModelData& data) {
    auto model = lib.getComposedModelZMap(data.id);
    const auto composition = lib.getCompositionManager(data.id);
    if (model == nullptr || composition == nullptr) {
        return nullptr;
    }
    BinaryZMapAtlasStoring::Managers managers;
    // Each element has its own sheet manager, kept under the model id and element name joined by a
    // hyphen: id "tree" and element "leaf" give "tree-leaf". The map itself is keyed by the
    // element name alone.
    for (const std::string& element : composition->getAvailableElements()) {
        managers[element] = lib.getSpriteSheetManager(data.id + "-" + element);
    }
    return std::make_shared<BinaryZMapAtlasStoring>(std::move(model), std::move(managers),
                                                    composition->getAvailableElementNumber());
}

// The simple path needs both a manager and a model. The composed path needs the model and the
// composition, which lists the elements whose managers are collected.
std::shared_ptr<IStoringMethod> StoringMethodFactory::spritesheet(ModelLibrary& lib, const ModelData& data) {
    if (!data.composed) {
        auto manager = lib.getSpriteSheetManager(data.id);
        auto model = lib.getSimpleModel(data.id);
        if (manager == nullptr || model == nullptr) {
            return nullptr;
        }
        return std::make_shared<SpriteSheetStoring>(std::move(manager), std::move(model),
                                                    SpriteSheetStoring::Managers{}, nullptr);
    }
    auto model = lib.getComposedModel(data.id);
    const auto composition = lib.getCompositionManager(data.id);
    if (model == nullptr || composition == nullptr) {
        return nullptr;
    }
    SpriteSheetStoring::Managers managers;
    for (const std::string& element : composition->getAvailableElements()) {
        // The key format must match the one in depthBinaryAtlas, as both ask the library for the
        // same managers. A null result is kept in the map; it does not stop the method from being
        // made, and SpriteSheetStoring refuses that element's sheets when they arrive.
        managers[element] = lib.getSpriteSheetManager(data.id + "-" + element);
    }
    // The null manager is what makes SpriteSheetStoring work with the map of managers and the
    // composed model.
    return std::make_shared<SpriteSheetStoring>(nullptr, nullptr, std::move(managers), std::move(model));
}

// Reads cacheVideoAsBitmap at the time of the call and passes it by value, so a later change of
// the flag reaches only methods created after it.
std::shared_ptr<IStoringMethod> StoringMethodFactory::videoAngle(ModelLibrary& lib, const ModelData& data) const {
    if (data.composed) {
        auto model = lib.getComposedModel(data.id);
        return model == nullptr ? nullptr
                                : std::make_shared<VideoAngleStoring>(cacheVideoAsBitmap, nullptr, std::move(model));
    }
    auto model = lib.getSimpleModel(data.id);
    return model == nullptr ? nullptr
                            : std::make_shared<VideoAngleStoring>(cacheVideoAsBitmap, std::move(model), nullptr);
}

// Uses the composed model without looking at the composed flag, as a speech video is spread over
// elements.
std::shared_ptr<IStoringMethod> StoringMethodFactory::speechAnim(ModelLibrary& lib, const ModelData& data) {
    auto model = lib.getComposedModel(data.id);
    // Speech videos stay videos whatever the cache flag says.
    return model == nullptr ? nullptr : std::make_shared<SpeechVideoStoring>(false, std::move(model));
}

} // namespace quorvent::iso::model::storer::method::factory
