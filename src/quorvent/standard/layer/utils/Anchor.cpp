/*
 * Turns a point into a position for a display object. relocate sets the position outright and
 * translate shifts it from where it is, so a placement that uses both must call relocate first.
 * Both read the held point at the time of the call, so changing an anchor moves nothing until the
 * next placement. An anchor may be without a point; the operations then log an error and leave the
 * target alone.
 */
#include "quorvent/standard/layer/utils/Anchor.h"

#include "platform/display/DisplayObject.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/math/MathFunction.h"

#include <string>
#include <utility>

namespace quorvent::standard::layer::utils {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using tools::math::MathFunction;
using tools::math::Point;

namespace {

std::shared_ptr<Anchor> preset(double x, double y) {
    return std::make_shared<Anchor>(std::make_shared<Point>(x, y), true);
}

} // namespace

// Built on the first call and kept for the rest of the program, as are the other presets.
const std::shared_ptr<Anchor>& Anchor::topLeft() {
    static const auto anchor = preset(0, 0);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::topCenter() {
    static const auto anchor = preset(0.5, 0);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::topRight() {
    static const auto anchor = preset(1, 0);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::centerLeft() {
    static const auto anchor = preset(0, 0.5);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::center() {
    static const auto anchor = preset(0.5, 0.5);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::centerRight() {
    static const auto anchor = preset(1, 0.5);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::botLeft() {
    static const auto anchor = preset(0, 1);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::botCenter() {
    static const auto anchor = preset(0.5, 1);
    return anchor;
}

const std::shared_ptr<Anchor>& Anchor::botRight() {
    static const auto anchor = preset(1, 1);
    return anchor;
}

Anchor::Anchor(std::shared_ptr<Point> point, bool isPercent) {
    setAnchor(std::move(point), isPercent);
}

void Anchor::setAnchor(std::shared_ptr<Point> point, bool percent) {
    // A null first point leaves the anchor without one, but the percent flag is still stored.
    if (m_anchor == nullptr) {
        isPercent = percent;
        m_anchor = std::move(point);
        return;
    }
    // Refused before the flag changes, so the anchor keeps its old point and mode together.
    if (point == nullptr) {
        Monitoring::log(Criticality::error, "Anchor already holds a point: a null point is refused", "layer", "anchor");
        return;
    }
    isPercent = percent;
    // Copied into the held point instead of replacing it, so whoever shares that point sees the
    // new values.
    m_anchor->x = point->x;
    m_anchor->y = point->y;
}

void Anchor::setPosition(double x, double y) {
    if (!holdsPoint("setPosition")) {
        return;
    }
    m_anchor->x = x;
    m_anchor->y = y;
    // A percent position of (1.5, -0.2) becomes (1, 0), while pixels are kept as given. setAnchor
    // does not clamp.
    if (isPercent) {
        m_anchor->x = MathFunction::clamp_Float(m_anchor->x, 0, 1);
        m_anchor->y = MathFunction::clamp_Float(m_anchor->y, 0, 1);
    }
}

void Anchor::relocate(platform::display::DisplayObject* target, double width, double height) const {
    if (target == nullptr || !holdsPoint("relocate")) {
        return;
    }
    // The fractions (0.5, 1) in an 800 × 600 area give (400, 600). In pixel mode the area plays no
    // part.
    if (isPercent) {
        target->setX(m_anchor->x * width);
        target->setY(m_anchor->y * height);
    } else {
        target->setX(m_anchor->x);
        target->setY(m_anchor->y);
    }
}

void Anchor::translate(platform::display::DisplayObject* target, double width, double height, bool negative) const {
    if (target == nullptr || !holdsPoint("translate")) {
        return;
    }
    // Backwards, a centre pivot on a 200 × 100 area takes a target from (400, 300) to (300, 250).
    // Calling it twice shifts the target twice.
    const double sign = negative ? -1 : 1;
    if (isPercent) {
        target->setX(target->x() + sign * (m_anchor->x * width));
        target->setY(target->y() + sign * (m_anchor->y * height));
    } else {
        target->setX(target->x() + sign * m_anchor->x);
        target->setY(target->y() + sign * m_anchor->y);
    }
}

bool Anchor::holdsPoint(const char* operation) const {
    if (m_anchor != nullptr) {
        return true;
    }
    Monitoring::log(Criticality::error, formatText("Anchor without a point: {} skipped", operation), "layer", "anchor");
    return false;
}

} // namespace quorvent::standard::layer::utils
