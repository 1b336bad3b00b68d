/*
 * Converts a bitmap of heights into a depth map and places it in one element of the composed
 * model, after the base class has checked the reading and the data.
 */
#include "quorvent/iso/model/storer/method/SingleDepthBitmapStoring.h"

#include "platform/display/BitmapData.h"
#include "quorvent/iso/model/storer/method/DepthSlot.h"

#include <utility>

namespace quorvent::iso::model::storer::method {

using composition::utils::zmap::ZMap;

SingleDepthBitmapStoring::SingleDepthBitmapStoring(std::shared_ptr<Composed> model)
    : StoringMethod(StoringType::frame, tools::container::classKey<platform::display::BitmapData>(),
                    [this](const StoringInfo& i, const Resource& b) { return storeZMap(i, b); }),
      m_model(std::move(model)) {}

bool SingleDepthBitmapStoring::storeZMap(const StoringInfo& info, const Resource& bitmap) {
    const auto slot = DepthSlot::of(m_model.get(), info);
    if (!slot) {
        return false;
    }
    // The map is built only once a slot is found, so a refused reading costs no conversion and
    // leaves the model unchanged.
    auto zmap = std::make_shared<ZMap>();
    zmap->initForAbsoluteHeight(bitmap);
    m_model->setData(info.element, *slot, std::move(zmap));
    return true;
}

} // namespace quorvent::iso::model::storer::method
