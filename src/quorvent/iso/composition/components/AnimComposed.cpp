/*
 * Composes frames on demand into a cache of its own. init2 lays the cache out, get runs the
 * composition function on a frame that has no image yet and remembers what it handed out, and
 * changeDisplayedElems clears the cache so that later calls compose again. The remembered frame
 * and index let that frame be swapped out of the cache before the cache is cleared or disposed,
 * because a display may still be using it.
 */
#include "quorvent/iso/composition/components/AnimComposed.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::iso::composition::components {

using monitoring::Criticality;
using monitoring::Monitoring;

void AnimComposed::release() {
    detachShownFrame();
    if (model != nullptr) {
        model->dispose();
    }
    m_elems = nullptr;
    m_displayedElems.clear();
    m_composeFunction = nullptr;
    // Comes last because it drops the model, which detaching the shown frame and disposing the
    // cache both need.
    Animated::release();
}

std::shared_ptr<AnimComposed::Frame> AnimComposed::get(double angle, bool angleIsIndex) {
    const std::int32_t index = getDataIndex(angle, angleIsIndex);
    auto frame = getWithIndex(index);
    if (frame == nullptr) {
        return nullptr;
    }
    // A null image marks a frame not composed yet. A composition that leaves it null is tried
    // again at the next get.
    if (frame->datas == nullptr && m_composeFunction) {
        m_composeFunction(index, *frame);
    }
    m_shownFrame = frame;
    m_shownIndex = index;
    return frame;
}

void AnimComposed::noComposition(std::int32_t, Frame& frame) {
    Monitoring::log(Criticality::error, "No composition function has been set, showing default image.", "composition");
    frame.copy(unavailableImg());
}

void AnimComposed::init2(std::shared_ptr<Elements> elements, ComposeFunction composeFunction,
                         std::shared_ptr<animation::utils::Animation> animation) {
    auto cache = std::make_shared<Model>();
    const auto first = elements == nullptr ? nullptr : elements->getIAM();
    if (first != nullptr) {
        cache->simpleCopy(*first);
    } else {
        Monitoring::log(Criticality::error,
                        "A composed animation needs a composed model with an element; it shows nothing.",
                        "composition");
    }
    init(std::move(cache), std::move(animation));
    m_elems = std::move(elements);
    m_displayedElems.clear();
    m_shownFrame = nullptr;
    m_shownIndex = -1;
    if (composeFunction) {
        m_composeFunction = std::move(composeFunction);
        return;
    }
    Monitoring::log(Criticality::error, "No composition function has been set, it will not work properly.",
                    "composition");
    // The function captures this object and is stored in it; the object cannot be copied, and
    // release clears the function before the object is reused.
    m_composeFunction = [this](std::int32_t index, Frame& frame) { noComposition(index, frame); };
}

void AnimComposed::changeDisplayedElems(const std::vector<std::string>& elements) {
    // Has to precede the clearing, which would otherwise also reach the frame a display may still
    // show.
    detachShownFrame();
    if (model != nullptr) {
        model->clearDatas();
    }
    m_displayedElems = elements;
}

const AnimComposed::Frame& AnimComposed::unavailableImg() {
    // Built once, at the first call, and shared by later ones; a default bitmap set after that is
    // not picked up.
    static const Frame placeholder = [] {
        const auto& bitmap = model::ModelLibrary::defaultDisplay();
        const double width = bitmap == nullptr ? 0 : bitmap->width();
        const double height = bitmap == nullptr ? 0 : bitmap->height();
        // A bitmap of 64 by 32 gets the offsets -32 and -16; without a bitmap both are 0.
        return Frame(std::make_shared<display::img::ImageBitmap>(bitmap), -width / 2, -height / 2);
    }();
    return placeholder;
}

void AnimComposed::detachShownFrame() {
    // The slot is replaced if it still holds the very frame that was handed out; if the cache
    // holds another one there, the remembered frame is already detached and is simply forgotten.
    if (m_shownFrame != nullptr && model != nullptr && getWithIndex(m_shownIndex) == m_shownFrame) {
        model->getDatas()[static_cast<std::size_t>(m_shownIndex)] = tools::container::Pool::get<Frame>();
    }
    m_shownFrame = nullptr;
    m_shownIndex = -1;
}

} // namespace quorvent::iso::composition::components
