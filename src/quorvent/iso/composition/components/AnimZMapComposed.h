#pragma once

#include "quorvent/iso/composition/components/AnimComposed.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/composition/utils/zmap/ZMapComposer.h"

#include <cstdint>
#include <memory>

namespace quorvent::iso::composition::components {

// Composes each frame by merging the displayed elements' frames pixel by pixel through their depth maps.
class AnimZMapComposed : public AnimComposed {
public:
    using DepthMaps = model::ComposedModel<utils::zmap::ZMap>;

    // The depth maps of the element frames, laid out like the element models.
    std::shared_ptr<DepthMaps> m_zmaps;
    std::shared_ptr<utils::zmap::ZMapComposer> m_composer;

    AnimZMapComposed& init3(std::shared_ptr<utils::zmap::ZMapComposer> composer, std::shared_ptr<Elements> elements,
                            std::shared_ptr<DepthMaps> zmaps, std::shared_ptr<animation::utils::Animation> animation);
    void composeZMap(std::int32_t index, Frame& frame);
    void release() override;
};

} // namespace quorvent::iso::composition::components
