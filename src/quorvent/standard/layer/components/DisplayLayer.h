#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/layer/components/LayerOptions.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/Iresizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::standard::layer::components {

// One named screen layer: a container of display objects, a stacking priority (higher is drawn above),
// an optional utility size (the area in stage pixels its content fills), an anchor placing it on the
// stage, a pivot bringing a point of its own area onto the anchor point, and a resizer scaling it when
// the stage size changes. The layer system stores every layer kind under this class.
class DisplayLayer {
public:
    using Container = platform::display::DisplayObjectContainer;
    using AnchorPtr = std::shared_ptr<utils::Anchor>;
    using ResizerPtr = std::shared_ptr<utils::resizer::Iresizer>;

    // The resizer is only stored and the container not placed: the layer system places the layer once its
    // entity is in the engine.
    explicit DisplayLayer(std::string name, std::int32_t priority = 0, LayerOptions options = {});
    virtual ~DisplayLayer();
    DisplayLayer(const DisplayLayer&) = delete;
    DisplayLayer& operator=(const DisplayLayer&) = delete;

    std::optional<double> utilityWidth;
    std::optional<double> utilityHeight;
    std::int32_t priority;
    std::string name;
    // Null after deleteLayer.
    std::shared_ptr<Container> layer;
    // Whether a resizer may set the container's scale.
    bool autoRescale;

    // Stores the size and places the layer again.
    virtual void setUtilitySize(double width, double height);
    // The previous resizer is deleted; resizeNow resizes to the stage at once. The layer is not placed.
    void setResizer(ResizerPtr resizer, bool resizeNow = true);
    void setAnchor(AnchorPtr anchor);
    void setPivot(AnchorPtr pivot);
    void setMouseOptions(bool mouseEnabled, bool mouseChildren);
    // Through the resizer; nothing without one.
    void resize(double width, double height);
    // The container on the anchor point of the stage (at (0, 0) without anchor), then moved back by the
    // pivot point of the utility size (of the container's own size where none is set).
    void refreshLocation();
    // Empties and drops the container, drops the anchor and the resizer (without deleting it).
    void deleteLayer();

    [[nodiscard]] const AnchorPtr& getAnchor() const { return m_anchor; }
    [[nodiscard]] const AnchorPtr& getPivot() const { return m_pivot; }
    [[nodiscard]] const ResizerPtr& getResizer() const { return m_resizer; }

protected:
    // The application's stage size; 0 without a stage.
    [[nodiscard]] static double stageWidth();
    [[nodiscard]] static double stageHeight();

private:
    ResizerPtr m_resizer;
    AnchorPtr m_pivot;
    AnchorPtr m_anchor;
};

} // namespace quorvent::standard::layer::components
