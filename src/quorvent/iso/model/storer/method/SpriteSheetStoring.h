#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <map>
#include <memory>
#include <string>

namespace quorvent::iso::model::storer::method {

// "spritesheet": an atlas bitmap; every frame the atlas serves gets its image cut from it, in the slot
// of its image number.
class SpriteSheetStoring : public StoringMethod<platform::display::BitmapData> {
public:
    using Model = IsoAssetModel<display::img::ImageInterface>;
    using Composed = ComposedModel<display::img::ImageInterface>;
    using Manager = display::img::spriteSheet::SpriteSheetManager;
    using Managers = std::map<std::string, std::shared_ptr<Manager>, std::less<>>;

    // With a manager, the simple model's; otherwise the managers and models of the composed elements.
    SpriteSheetStoring(std::shared_ptr<Manager> manager, std::shared_ptr<Model> model, Managers compManager,
                       std::shared_ptr<Composed> compModel);

    static bool storeSpriteSheet(Manager* manager, Model* model, const StoringInfo& info, const Resource& bitmap);
    bool storeSimple(const StoringInfo& info, const Resource& bitmap);
    bool storeComposed(const StoringInfo& info, const Resource& bitmap);

private:
    std::shared_ptr<Model> m_model;
    std::shared_ptr<Manager> m_manager;
    std::shared_ptr<Composed> m_compModel;
    Managers m_compManager;
};

} // namespace quorvent::iso::model::storer::method
