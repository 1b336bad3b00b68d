#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/composition/utils/layer/Fwd.h"
#include "quorvent/iso/composition/utils/layer/ZLayer.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <memory>
#include <vector>

namespace quorvent::iso::composition::utils::layer {

// Merges element frames zone by zone: the layers of all elements are painted in ascending position,
// each zone copied from its element's bitmap over what is there. Negative positions are never painted.
class ZLayerComposer {
public:
    using BitmapFrame = tools::assets::WithOffset<platform::display::BitmapData>;
    using LayerFrame = tools::assets::WithOffset<ZLayer::Stack>;

    ZLayerComposer() = default;

    // images[i] is element i's frame as a bitmap, layers[i] its stack of layers; as many elements as the
    // shorter list holds. Null when there is nothing to compose; one element is returned as it is (a new
    // entry sharing its bitmap). The given stacks are left as they are.
    static std::shared_ptr<BitmapFrame> Compose(const std::vector<std::shared_ptr<BitmapFrame>>& images,
                                                const std::vector<std::shared_ptr<LayerFrame>>& layers);

private:
    // The layers in painting order, each marked with its element index.
    static std::vector<ZLayer*> mergeByPosition(const std::vector<std::shared_ptr<LayerFrame>>& layers,
                                                std::size_t count);
    static void paintZone(platform::display::BitmapData& target, const platform::display::BitmapData& source,
                          const ZLayerZone& zone, double x, double y);
};

} // namespace quorvent::iso::composition::utils::layer
