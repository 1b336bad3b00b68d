#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/tools/math/Point3D.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace quorvent::standard::graph::core {

// The debug drawing of one graph: 3D points placed at their screen points as the camera shows them,
// lines and red labels drawn into a new sprite.
class GraphDrawing {
public:
    using Point3D = tools::math::Point3D;

    static constexpr double lineThickness = 2;
    static constexpr std::uint32_t labelColour = 0xFF0000;

    // Without a camera the screen points are drawn as they are.
    GraphDrawing(const tools::math::Projection& sceneParameters, const camera::Camera* camera,
                 double thickness = lineThickness);

    void line(const Point3D& from, const Point3D& to, std::uint32_t colour);
    void label(const Point3D& at, std::string_view text);
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& sprite() const { return m_sprite; }

private:
    tools::math::Point place(const Point3D& point) const;

    const tools::math::Projection& m_sceneParameters;
    tools::math::Point m_shift;
    double m_zoom = 1;
    double m_thickness;
    std::shared_ptr<platform::display::Sprite> m_sprite;
    std::optional<std::uint32_t> m_colour;
};

} // namespace quorvent::standard::graph::core
