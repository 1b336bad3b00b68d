/*
 * Supplies the base class with a composition function that gathers the displayed elements' frames
 * for an index and has the composer draw them into the cache frame. Without a composer or elements
 * the frame is left as it is.
 */
#include "quorvent/iso/composition/components/AnimSimpleComposed.h"

#include <utility>

namespace quorvent::iso::composition::components {

void AnimSimpleComposed::simpleCompose(std::int32_t index, Frame& frame) {
    if (m_composer != nullptr && m_elems != nullptr) {
        m_composer->compose(frame, m_elems->getDataElements(m_displayedElems, index));
    }
}

AnimSimpleComposed& AnimSimpleComposed::init3(std::shared_ptr<utils::SimpleComposer> composer,
                                              std::shared_ptr<Elements> elements,
                                              std::shared_ptr<animation::utils::Animation> animation) {
    init2(
        std::move(elements), [this](std::int32_t index, Frame& frame) { simpleCompose(index, frame); },
        std::move(animation));
    // May follow init2, which stores the function without calling it; the composer is read when
    // get first composes a frame.
    m_composer = std::move(composer);
    return *this;
}

void AnimSimpleComposed::release() {
    m_composer = nullptr;
    AnimComposed::release();
}

} // namespace quorvent::iso::composition::components
