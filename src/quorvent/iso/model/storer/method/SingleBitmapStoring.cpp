/*
 * Puts one decoded bitmap into one frame of a model. The base class checks the reading and the
 * data, then calls the simple or the composed path chosen at construction; both end in
 * storeBitmapData, which needs a slot from FrameSlot before it touches the model.
 */
#include "quorvent/iso/model/storer/method/SingleBitmapStoring.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/model/storer/method/FrameSlot.h"

#include <utility>

namespace quorvent::iso::model::storer::method {

SingleBitmapStoring::SingleBitmapStoring(std::shared_ptr<Model> model, std::shared_ptr<Composed> compModel)
    : StoringMethod(StoringType::frame, tools::container::classKey<platform::display::BitmapData>(),
                    model != nullptr
                        ? Impl([this](const StoringInfo& i, const Resource& b) { return storeSimple(i, b); })
                        : Impl([this](const StoringInfo& i, const Resource& b) { return storeComposed(i, b); })) {
    // The same test picked the callback above, while model was still unmoved. Only the member that
    // callback reads is filled, so a composed model passed along with a simple one is ignored.
    if (model != nullptr) {
        m_model = std::move(model);
    } else {
        m_compModel = std::move(compModel);
    }
}

bool SingleBitmapStoring::storeSimple(const StoringInfo& info, const Resource& bitmap) {
    return storeBitmapData(m_model.get(), info, bitmap);
}

bool SingleBitmapStoring::storeComposed(const StoringInfo& info, const Resource& bitmap) {
    // An element without a model comes through as null and is refused in storeBitmapData.
    return m_compModel != nullptr && storeBitmapData(m_compModel->get(info.element).get(), info, bitmap);
}

bool SingleBitmapStoring::storeBitmapData(Model* model, const StoringInfo& info, const Resource& bitmap) {
    if (model == nullptr) {
        return false;
    }
    // A null animation is left to FrameSlot, which answers it with no slot.
    const auto slot = FrameSlot::ofFrame(model->getAnimInfo(info.animation).get(), info, model->getDataNb());
    if (!slot) {
        return false;
    }
    model->setData(*slot, std::make_shared<display::img::ImageBitmap>(bitmap));
    return true;
}

} // namespace quorvent::iso::model::storer::method
