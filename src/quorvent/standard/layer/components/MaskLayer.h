#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::standard::layer::components {

// A layer of four filled bars that frame a window of the utility size and cover the rest of the stage
// (letterbox or pillarbox). The bars are drawn by setUtilitySize, which a resizer calls.
class MaskLayer : public DisplayLayer {
public:
    // A given resizer resizes the layer to the stage at once.
    explicit MaskLayer(std::string name, std::int32_t priority = 0, double width = 0, double height = 0,
                       std::uint32_t color = 0, AnchorPtr anchor = nullptr, AnchorPtr pivot = nullptr,
                       ResizerPtr resizer = nullptr);

    // Stores the size, places the layer, then redraws the bars around the window.
    void setUtilitySize(double width, double height) override;
    // Redraws the bars, each reaching offset + 5 units beyond the window, in the container's units.
    void resizeBars(double offsetX, double offsetY);
    void drawRect(platform::display::Graphics& graphics, double x, double y, double width, double height) const;

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& topBar() const { return m_topBar; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& bottomBar() const { return m_bottomBar; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& leftBar() const { return m_leftBar; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& rightBar() const { return m_rightBar; }

private:
    std::shared_ptr<platform::display::Sprite> m_topBar;
    std::shared_ptr<platform::display::Sprite> m_rightBar;
    std::shared_ptr<platform::display::Sprite> m_leftBar;
    // 0xRRGGBB.
    std::uint32_t m_color;
    std::shared_ptr<platform::display::Sprite> m_bottomBar;
};

} // namespace quorvent::standard::layer::components
