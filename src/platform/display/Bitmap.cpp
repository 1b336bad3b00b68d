#include "platform/display/Bitmap.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/RenderContext.h"

#include <cmath>

namespace platform::display {

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
    PictureChanges::assign(*this, m_bitmapData, std::move(bitmapData));
}

void Bitmap::setPixelSnapping(PixelSnapping v) {
    PictureChanges::assign(*this, m_pixelSnapping, v);
}

void Bitmap::setSmoothing(bool v) {
    PictureChanges::assign(*this, m_smoothing, v);
}

geom::Rectangle Bitmap::contentBounds(bool) const {
    return m_bitmapData ? m_bitmapData->rect() : geom::Rectangle();
}

void Bitmap::drawContent(const RenderContext& context) const {
    if (!m_bitmapData) {
        return;
    }
    geom::Matrix world = context.world();
    const bool plain = world.a == 1.0 && world.b == 0.0 && world.c == 0.0 && world.d == 1.0;
    if (m_pixelSnapping == PixelSnapping::always || (m_pixelSnapping == PixelSnapping::auto_ && plain)) {
        world.tx = std::round(world.tx);
        world.ty = std::round(world.ty);
    }
    m_bitmapData->paint(RenderContext(context.cairo(), world, context.colour(), m_smoothing || context.smoothing(),
                                      context.maskDepth()),
                        scrollRect());
}

bool Bitmap::hitContent(const geom::Point& local) const {
    return contentBounds(false).containsPoint(local);
}

} // namespace platform::display
