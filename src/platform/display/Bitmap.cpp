#include "platform/display/Bitmap.h"

#include "platform/display/BitmapData.h"
#include "platform/display/RenderContext.h"
#include "platform/display/StageChanges.h"

#include <cmath>

namespace platform::display {

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
    StageChanges::assign(*this, m_bitmapData, std::move(bitmapData));
}

void Bitmap::setPixelSnapping(PixelSnapping v) {
    StageChanges::assign(*this, m_pixelSnapping, v);
}

void Bitmap::setSmoothing(bool v) {
    StageChanges::assign(*this, m_smoothing, v);
}

geom::Rectangle Bitmap::contentBounds(bool) const {
    return m_bitmapData ? m_bitmapData->rect() : geom::Rectangle();
}

bool Bitmap::snaps(const geom::Matrix& world) const {
    const bool plain = world.a == 1.0 && world.b == 0.0 && world.c == 0.0 && world.d == 1.0;
    return m_pixelSnapping == PixelSnapping::always || (m_pixelSnapping == PixelSnapping::auto_ && plain);
}

// Snapped, the bitmap moves by up to half a pixel each way.
geom::Rectangle Bitmap::drawnContentBounds(const geom::Matrix& world) const {
    geom::Rectangle area = world.transformBounds(contentBounds(true));
    if (!area.isEmpty() && snaps(world)) {
        area.inflate(0.5, 0.5);
    }
    return area;
}

void Bitmap::drawContent(const RenderContext& context) const {
    if (!m_bitmapData) {
        return;
    }
    geom::Matrix world = context.world();
    if (snaps(world)) {
        const geom::Point snapped = context.nearestPixel({world.tx, world.ty});
        world.tx = snapped.x;
        world.ty = snapped.y;
    }
    m_bitmapData->paint(RenderContext(context.cairo(), world, context.colour(), m_smoothing || context.smoothing(),
                                      context.maskDepth()),
                        scrollRect());
}

bool Bitmap::hitContent(const geom::Point& local) const {
    return contentBounds(false).containsPoint(local);
}

} // namespace platform::display
