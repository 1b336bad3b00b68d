#pragma once

#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/standard/layer/utils/resizer/Iresizer.h"

#include <memory>

namespace quorvent::standard::layer::utils::resizer {

// Gives its layer the largest area of the stage with the aspect ratio of the layer's utility size when
// the resizer was made (letterbox or pillarbox), and scales the content to fill it.
class RatioResizer : public Iresizer {
public:
    // The layer needs a utility size with both sides above 0 by now; without one the resizer logs an
    // error and never resizes.
    explicit RatioResizer(const std::shared_ptr<components::DisplayLayer>& refLayer);

    // Works on its own layer whatever the target; a stage without area changes nothing.
    void resize(platform::display::DisplayObject* target, double width, double height) override;
    // Lets go of the layer: later resizes do nothing.
    void deleteResizer() override;

private:
    // Weak: the layer owns its resizer.
    std::weak_ptr<components::DisplayLayer> m_refLayer;
    double m_initUtilityWidth;
    double m_initUtilityHeight;
};

} // namespace quorvent::standard::layer::utils::resizer
