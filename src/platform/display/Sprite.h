/*
 * Adds a drawing and two cursor flags to a display object container. Callers edit the drawing
 * through graphics(), and the protected overrides report and paint it as the sprite's own content,
 * apart from the children.
 */
#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

#include <cstdint>

namespace platform::display {

// A container with its own vector drawing below its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;

    [[nodiscard]] Graphics& graphics() { return m_graphics; }
    [[nodiscard]] const Graphics& graphics() const { return m_graphics; }

    // Read by the pointer layer to show the hand cursor.
    [[nodiscard]] bool buttonMode() const { return m_buttonMode; }
    // Plain state, like useHandCursor: setting it notes no picture change and sends no event.
    void setButtonMode(bool v) { m_buttonMode = v; }
    [[nodiscard]] bool useHandCursor() const { return m_useHandCursor; }
    void setUseHandCursor(bool v) { m_useHandCursor = v; }

protected:
    [[nodiscard]] geom::Rectangle contentBounds(bool withStrokes) const override;
    [[nodiscard]] geom::Rectangle drawnContentBounds(const geom::Matrix& world) const override;
    void drawContent(const RenderContext& context) const override;
    [[nodiscard]] bool keepsUniform(std::uint32_t colour, const RenderContext& context) const override;
    [[nodiscard]] bool hitContent(const geom::Point& local) const override;

private:
    Graphics m_graphics;
    bool m_buttonMode = false;
    // On from the start while buttonMode is off; the two are stored independently, and neither
    // setter touches the other.
    bool m_useHandCursor = true;
};

} // namespace platform::display
