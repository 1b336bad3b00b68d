/*
 * Joins a drawing to the display tree: callers build it through graphics(), and the protected
 * overrides let the base class measure, paint and hit-test it.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <cstdint>

namespace platform::display {

// Vector drawing without children or input.
class Shape : public DisplayObject {
public:
    Shape() = default;

    [[nodiscard]] Graphics& graphics() { return m_graphics; }
    [[nodiscard]] const Graphics& graphics() const { return m_graphics; }

protected:
    [[nodiscard]] geom::Rectangle contentBounds(bool withStrokes) const override;
    [[nodiscard]] geom::Rectangle drawnContentBounds(const geom::Matrix& world) const override;
    void drawContent(const RenderContext& context) const override;
    [[nodiscard]] bool keepsUniform(std::uint32_t colour, const RenderContext& context) const override;
    [[nodiscard]] bool hitContent(const geom::Point& local) const override;

private:
    // Held by value, so a reference got from graphics() is good only while the shape lives.
    Graphics m_graphics;
};

} // namespace platform::display
