#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/model/ComposedModel.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/iso/model/storer/method/StoringMethod.h"

#include <memory>

namespace quorvent::iso::model::storer::method {

// "bitmap-single": one decoded image into the frame slot its name reads, of the simple model or of one
// element of the composed model.
class SingleBitmapStoring : public StoringMethod<platform::display::BitmapData> {
public:
    using Model = IsoAssetModel<display::img::ImageInterface>;
    using Composed = ComposedModel<display::img::ImageInterface>;

    // The model when there is one, else the composed model.
    SingleBitmapStoring(std::shared_ptr<Model> model, std::shared_ptr<Composed> compModel);

    bool storeSimple(const StoringInfo& info, const Resource& bitmap);
    bool storeComposed(const StoringInfo& info, const Resource& bitmap);
    static bool storeBitmapData(Model* model, const StoringInfo& info, const Resource& bitmap);

private:
    std::shared_ptr<Model> m_model;
    std::shared_ptr<Composed> m_compModel;
};

} // namespace quorvent::iso::model::storer::method
