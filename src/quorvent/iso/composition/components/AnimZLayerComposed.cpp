/*
 * Composes a frame from the displayed elements' bitmaps and their layer stacks at the same frame
 * index. init3 registers composeZLayer with the base class, whose get calls it for a cache frame
 * without an image. The merged bitmap and its offsets are written into that cache frame and stay
 * there until the cache is cleared.
 */
#include "quorvent/iso/composition/components/AnimZLayerComposed.h"

#include "quorvent/display/img/ImageBitmap.h"

#include <utility>
#include <vector>

namespace quorvent::iso::composition::components {

using utils::layer::ZLayerComposer;

AnimZLayerComposed& AnimZLayerComposed::init3(std::shared_ptr<ZLayerComposer> composer,
                                              std::shared_ptr<Elements> elements, std::shared_ptr<LayerStacks> zlayers,
                                              std::shared_ptr<animation::utils::Animation> animation) {
    init2(
        std::move(elements), [this](std::int32_t index, Frame& frame) { composeZLayer(index, frame); },
        std::move(animation));
    m_composer = std::move(composer);
    m_zlayers = std::move(zlayers);
    return *this;
}

void AnimZLayerComposed::composeZLayer(std::int32_t index, Frame& frame) {
    if (m_elems == nullptr || m_zlayers == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<ZLayerComposer::BitmapFrame>> bitmaps;
    for (const auto& image : m_elems->getDataElements(m_displayedElems, index)) {
        const bool drawn = image != nullptr && image->datas != nullptr;
        // An element without an image still adds an entry, with a null bitmap and zero offsets.
        // Skipping it would shift the later bitmaps against the layer stacks, which are fetched
        // below for the same list of names.
        bitmaps.push_back(std::make_shared<ZLayerComposer::BitmapFrame>(drawn ? image->datas->getImage(1, 1) : nullptr,
                                                                        drawn ? image->getOffsetX() : 0.0,
                                                                        drawn ? image->getOffsetY() : 0.0));
    }
    const auto composed = ZLayerComposer::Compose(bitmaps, m_zlayers->getDataElements(m_displayedElems, index));
    // The cache frame keeps its null image here, so the next get tries the composition again.
    if (composed == nullptr || composed->datas == nullptr) {
        return;
    }
    frame.datas = std::make_shared<display::img::ImageBitmap>(composed->datas);
    frame.setOffsetX(composed->getRealOffsetX());
    frame.setOffsetY(composed->getRealOffsetY());
}

void AnimZLayerComposed::release() {
    m_zlayers = nullptr;
    m_composer = nullptr;
    AnimComposed::release();
}

} // namespace quorvent::iso::composition::components
