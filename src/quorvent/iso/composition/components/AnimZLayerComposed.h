#pragma once

#include "quorvent/iso/composition/components/AnimComposed.h"
#include "quorvent/iso/composition/utils/layer/ZLayer.h"
#include "quorvent/iso/composition/utils/layer/ZLayerComposer.h"

#include <cstdint>
#include <memory>

namespace quorvent::iso::composition::components {

// Composes each frame by painting the displayed elements' frames zone by zone in layer order.
class AnimZLayerComposed : public AnimComposed {
public:
    using LayerStacks = model::ComposedModel<utils::layer::ZLayer::Stack>;

    // The layer stacks of the element frames, laid out like the element models.
    std::shared_ptr<LayerStacks> m_zlayers;
    std::shared_ptr<utils::layer::ZLayerComposer> m_composer;

    AnimZLayerComposed& init3(std::shared_ptr<utils::layer::ZLayerComposer> composer,
                              std::shared_ptr<Elements> elements, std::shared_ptr<LayerStacks> zlayers,
                              std::shared_ptr<animation::utils::Animation> animation);
    // The element frames at scale 1 and their layer stacks merged into one bitmap image; the frame is
    // left as it was when there is nothing to compose.
    void composeZLayer(std::int32_t index, Frame& frame);
    void release() override;
};

} // namespace quorvent::iso::composition::components
