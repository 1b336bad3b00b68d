/*
 * Ties depth-map merging to a composed animation: init3 gives the base a callback, and for a
 * requested index that callback hands the composer the displayed elements' frames with their depth
 * maps.
 */
#include "quorvent/iso/composition/components/AnimZMapComposed.h"

#include <utility>

namespace quorvent::iso::composition::components {

AnimZMapComposed& AnimZMapComposed::init3(std::shared_ptr<utils::zmap::ZMapComposer> composer,
                                          std::shared_ptr<Elements> elements, std::shared_ptr<DepthMaps> zmaps,
                                          std::shared_ptr<animation::utils::Animation> animation) {
    // The callback captures this, so the object must stay alive and in place while the base can
    // call it.
    init2(
        std::move(elements), [this](std::int32_t index, Frame& frame) { composeZMap(index, frame); },
        std::move(animation));
    m_composer = std::move(composer);
    m_zmaps = std::move(zmaps);
    return *this;
}

void AnimZMapComposed::composeZMap(std::int32_t index, Frame& frame) {
    if (m_composer != nullptr && m_elems != nullptr && m_zmaps != nullptr) {
        // Both lists are picked with the same displayed names and index, so frames and depth maps
        // describe the same moment.
        m_composer->compose(frame, m_elems->getDataElements(m_displayedElems, index),
                            m_zmaps->getDataElements(m_displayedElems, index));
    }
}

void AnimZMapComposed::release() {
    m_zmaps = nullptr;
    m_composer = nullptr;
    AnimComposed::release();
}

} // namespace quorvent::iso::composition::components
