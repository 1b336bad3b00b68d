#pragma once

#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/standard/layer/utils/resizer/Iresizer.h"

#include <memory>

namespace quorvent::standard::layer::utils::resizer {

// Keeps a design height and lets the design width float between a minimum and a maximum: the layer
// fills the stage while the stage's aspect ratio lies between the two, otherwise the largest area of
// the nearest limit ratio. The content keeps its design size in local units.
class DynamicWidthResizer : public Iresizer {
public:
    // Needs 0 < minInitWidth <= maxInitWidth and initHeight > 0; otherwise it logs an error and never
    // resizes.
    DynamicWidthResizer(const std::shared_ptr<components::DisplayLayer>& refLayer, double initHeight = 0,
                        double minInitWidth = 0, double maxInitWidth = 0);

    // Works on its own layer whatever the target; a stage without area changes nothing.
    void resize(platform::display::DisplayObject* target, double width, double height) override;
    // Nothing to let go: the layer reference is weak.
    void deleteResizer() override {}

private:
    [[nodiscard]] bool usable() const;

    // Weak: the layer owns its resizer.
    std::weak_ptr<components::DisplayLayer> m_refLayer;
    double m_minimalRatio;
    double m_minInitWidth;
    double m_maximalRatio;
    double m_maxInitWidth;
    double m_initHeight;
};

} // namespace quorvent::standard::layer::utils::resizer
