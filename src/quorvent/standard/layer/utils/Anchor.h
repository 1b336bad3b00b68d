#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/tools/math/Point.h"

#include <memory>

namespace quorvent::standard::layer::utils {

// A point that places a display object relative to an area: in pixels, or as fractions of the area's
// width and height (0 the left or top edge, 1 the right or bottom edge). The usual placement of an
// object of size (w, h) in an area (W, H): anchor.relocate(object, W, H), then pivot.translate(object,
// w, h, true).
class Anchor {
public:
    // The shared percent presets: every user of center() holds the same anchor, so changing one moves
    // all of them at their next placement.
    static const std::shared_ptr<Anchor>& topLeft();
    static const std::shared_ptr<Anchor>& topCenter();
    static const std::shared_ptr<Anchor>& topRight();
    static const std::shared_ptr<Anchor>& centerLeft();
    static const std::shared_ptr<Anchor>& center();
    static const std::shared_ptr<Anchor>& centerRight();
    static const std::shared_ptr<Anchor>& botLeft();
    static const std::shared_ptr<Anchor>& botCenter();
    static const std::shared_ptr<Anchor>& botRight();

    explicit Anchor(std::shared_ptr<tools::math::Point> point = nullptr, bool isPercent = true);

    bool isPercent = true;

    // The first point given is kept itself, so whoever gave it may move the anchor through it; later
    // points are copied into it. A null point once one is held is refused with an error.
    void setAnchor(std::shared_ptr<tools::math::Point> point, bool isPercent = true);
    // A percent anchor keeps both fractions within [0, 1].
    void setPosition(double x, double y);
    // Puts the target's origin on the anchor point of a width × height area. A null target: nothing.
    void relocate(platform::display::DisplayObject* target, double width = 0, double height = 0) const;
    // Moves the target by the anchor point of a width × height area, backwards when negative.
    void translate(platform::display::DisplayObject* target, double width = 0, double height = 0,
                   bool negative = false) const;

    [[nodiscard]] const std::shared_ptr<tools::math::Point>& point() const { return m_anchor; }

private:
    // Whether a point is held; logs the refused operation when not.
    [[nodiscard]] bool holdsPoint(const char* operation) const;

    std::shared_ptr<tools::math::Point> m_anchor;
};

} // namespace quorvent::standard::layer::utils
