#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Fwd.h"
#include "platform/display/RasterCache.h"
#include "platform/geom/Point.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {

// One element of a vector picture as a display object, the picture's point `origin` at the object's
// origin. The element is turned into pixels once for each scale and rotation it is shown at and
// then placed on whole pixels, so showing it again costs one copy.
class SvgShape : public DisplayObject {
public:
    SvgShape(std::shared_ptr<const SvgArt> art, std::string id, geom::Point origin = {});
    ~SvgShape() override;

    [[nodiscard]] const std::string& id() const { return m_id; }

protected:
    [[nodiscard]] geom::Rectangle contentBounds(bool withStrokes) const override;
    [[nodiscard]] geom::Rectangle drawnContentBounds(const geom::Matrix& world) const override;
    void drawContent(const RenderContext& context) const override;
    [[nodiscard]] bool keepsUniform(std::uint32_t, const RenderContext&) const override { return false; }
    [[nodiscard]] bool hitContent(const geom::Point& local) const override;

private:
    // False when the element cannot be shown at that matrix (nothing to draw, or too large).
    bool prepare(const geom::Matrix& world) const;

    std::shared_ptr<const SvgArt> m_art;
    std::string m_id;
    geom::Point m_origin;
    mutable RasterCache m_raster;
    // Nothing shows (a click zone): nothing is painted.
    mutable bool m_blank = false;
};

} // namespace platform::display
