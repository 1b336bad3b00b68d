#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Fwd.h"
#include "platform/display/PixelSnapping.h"

#include <cstdint>
#include <memory>

namespace platform::display {

// Shows a BitmapData that it shares with whoever else holds it.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::auto_, bool smoothing = false)
        : m_bitmapData(std::move(bitmapData)), m_pixelSnapping(pixelSnapping), m_smoothing(smoothing) {}

    [[nodiscard]] const std::shared_ptr<BitmapData>& bitmapData() const { return m_bitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData);
    [[nodiscard]] PixelSnapping pixelSnapping() const { return m_pixelSnapping; }
    void setPixelSnapping(PixelSnapping v);
    [[nodiscard]] bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v);

protected:
    [[nodiscard]] geom::Rectangle contentBounds(bool withStrokes) const override;
    [[nodiscard]] geom::Rectangle drawnContentBounds(const geom::Matrix& world) const override;
    void drawContent(const RenderContext& context) const override;
    [[nodiscard]] bool keepsUniform(std::uint32_t, const RenderContext&) const override { return false; }
    [[nodiscard]] bool hitContent(const geom::Point& local) const override;

private:
    // Whether the bitmap is placed on whole pixels when drawn through world.
    [[nodiscard]] bool snaps(const geom::Matrix& world) const;

    std::shared_ptr<BitmapData> m_bitmapData;
    PixelSnapping m_pixelSnapping;
    bool m_smoothing;
};

} // namespace platform::display
