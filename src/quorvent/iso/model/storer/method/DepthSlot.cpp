/*
 * Finds the frame index for a depth resource: nullopt without a model, its getIAM result or the
 * named element, otherwise whatever FrameSlot makes of the animation info and the element's data
 * count.
 */
#include "quorvent/iso/model/storer/method/DepthSlot.h"

#include "quorvent/iso/model/storer/method/FrameSlot.h"

namespace quorvent::iso::model::storer::method {

std::optional<std::int32_t> DepthSlot::of(const ComposedModel<composition::utils::zmap::ZMap>* model,
                                          const StoringInfo& info) {
    if (model == nullptr) {
        return std::nullopt;
    }
    const auto first = model->getIAM();
    const auto element = model->get(info.element);
    if (first == nullptr || element == nullptr) {
        return std::nullopt;
    }
    return FrameSlot::ofFrame(first->getAnimInfo(info.animation).get(), info, element->getDataNb());
}

} // namespace quorvent::iso::model::storer::method
