/*
 * Projects 3D points to the screen and draws them as lines and text fields on one sprite. The
 * camera's position and zoom are read once, on construction, so later camera moves do not show;
 * the projection is kept by reference and must outlive the drawing.
 */
#include "quorvent/standard/graph/core/GraphDrawing.h"

#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "quorvent/standard/camera/Camera.h"

namespace quorvent::standard::graph::core {

GraphDrawing::GraphDrawing(const tools::math::Projection& sceneParameters, const camera::Camera* camera,
                           double thickness)
    : m_sceneParameters(sceneParameters),
      m_thickness(thickness),
      m_sprite(std::make_shared<platform::display::Sprite>()) {
    if (camera != nullptr) {
        m_shift = tools::math::Point(camera->getPosition().x, camera->getPosition().y);
        m_zoom = camera->getZoomScale();
    }
}

// The shift is taken off before zooming: a screen point (130, 70) with shift (100, 50) and zoom 2
// lands at (60, 40).
tools::math::Point GraphDrawing::place(const Point3D& point) const {
    const tools::math::Point screen = point.getOrthoCoord(m_sceneParameters);
    return tools::math::Point(m_zoom * (screen.x - m_shift.x), m_zoom * (screen.y - m_shift.y));
}

void GraphDrawing::line(const Point3D& from, const Point3D& to, std::uint32_t colour) {
    auto& graphics = m_sprite->graphics();
    // One style per run of lines of the same colour.
    if (m_colour != colour) {
        // m_colour starts empty, so the first line sets a style even when its colour is 0.
        graphics.lineStyle(m_thickness, colour, 1, false);
        m_colour = colour;
    }
    const tools::math::Point a = place(from);
    const tools::math::Point b = place(to);
    graphics.moveTo(a.x, a.y);
    graphics.lineTo(b.x, b.y);
}

void GraphDrawing::label(const Point3D& at, std::string_view text) {
    auto field = std::make_shared<platform::text::TextField>();
    field->setTextColor(labelColour);
    field->setText(text);
    const tools::math::Point position = place(at);
    field->setX(position.x);
    field->setY(position.y);
    m_sprite->addChild(std::move(field));
}

} // namespace quorvent::standard::graph::core
