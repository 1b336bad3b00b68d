/*
 * Forwards the sprite's own content hooks to its Graphics member; nothing here looks at the
 * children, so these results cover the sprite's own drawing alone.
 */
#include "platform/display/Sprite.h"

namespace platform::display {

geom::Rectangle Sprite::contentBounds(bool withStrokes) const {
    return m_graphics.bounds(withStrokes);
}

geom::Rectangle Sprite::drawnContentBounds(const geom::Matrix& world) const {
    return m_graphics.drawnBounds(world);
}

void Sprite::drawContent(const RenderContext& context) const {
    m_graphics.draw(context);
}

bool Sprite::keepsUniform(std::uint32_t colour, const RenderContext& context) const {
    return m_graphics.keepsUniform(colour, context);
}

bool Sprite::hitContent(const geom::Point& local) const {
    return m_graphics.hitTest(local);
}

} // namespace platform::display
