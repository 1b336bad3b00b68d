#pragma once

#include "quorvent/iso/composition/components/AnimComposed.h"
#include "quorvent/iso/composition/utils/SimpleComposer.h"

#include <cstdint>
#include <memory>

namespace quorvent::iso::composition::components {

// Composes each frame by drawing the displayed elements' frames one over the other.
class AnimSimpleComposed : public AnimComposed {
public:
    std::shared_ptr<utils::SimpleComposer> m_composer;

    void simpleCompose(std::int32_t index, Frame& frame);
    AnimSimpleComposed& init3(std::shared_ptr<utils::SimpleComposer> composer, std::shared_ptr<Elements> elements,
                              std::shared_ptr<animation::utils::Animation> animation);
    void release() override;
};

} // namespace quorvent::iso::composition::components
