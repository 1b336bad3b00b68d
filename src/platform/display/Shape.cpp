/*
 * Answers the display object's content hooks by handing each, arguments unchanged, to the one
 * Graphics member, so that bounds, painting, the uniform-colour question and hit tests all rest on
 * the same drawing.
 */
#include "platform/display/Shape.h"

namespace platform::display {

geom::Rectangle Shape::contentBounds(bool withStrokes) const {
    return m_graphics.bounds(withStrokes);
}

geom::Rectangle Shape::drawnContentBounds(const geom::Matrix& world) const {
    return m_graphics.drawnBounds(world);
}

void Shape::drawContent(const RenderContext& context) const {
    m_graphics.draw(context);
}

bool Shape::keepsUniform(std::uint32_t colour, const RenderContext& context) const {
    return m_graphics.keepsUniform(colour, context);
}

bool Shape::hitContent(const geom::Point& local) const {
    return m_graphics.hitTest(local);
}

} // namespace platform::display
