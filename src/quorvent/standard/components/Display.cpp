/*
 * Keeps an entity's drawing state and tells listeners when its image or scale really changes. The
 * scale setters share two gates, one for values that are not finite and one for values too close
 * to those stored, and they dispatch only after storing, so a listener that reads the component
 * sees the new values.
 */
#include "quorvent/standard/components/Display.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/container/Pool.h"

#include <cmath>
#include <utility>

namespace quorvent::standard::components {

using display::img::ImageFilters;
using platform::ecma::formatText;
using tools::container::Pool;

namespace {

// NaN is near nothing, so the first finite scale passes on a component whose scales still hold
// NaN. From a stored 1.0, 1.0005 is dropped and 1.002 is kept.
bool near(double stored, double value) {
    return std::abs(stored - value) < 0.001;
}

// A scale that is not a number would reach every drawing of the entity.
bool refused(double value) {
    if (std::isfinite(value)) {
        return false;
    }
    monitoring::Monitoring::log(monitoring::Criticality::warning,
                                formatText("Display scale \"{}\" refused: not a finite number.", value), "display");
    return true;
}

} // namespace

double Display::set_scaleY(double value) {
    if (!refused(value) && !near(m_scaleY, value)) {
        m_scaleY = value;
        scaleChanged.dispatch(m_scaleX, m_scaleY);
    }
    return m_scaleY;
}

double Display::set_scaleX(double value) {
    if (!refused(value) && !near(m_scaleX, value)) {
        m_scaleX = value;
        scaleChanged.dispatch(m_scaleX, m_scaleY);
    }
    return m_scaleX;
}

void Display::setScales(double scaleX, double scaleY) {
    // Both values are checked before either is stored, so a bad scaleY leaves scaleX alone too,
    // and a change of both sends one signal instead of two.
    if (refused(scaleX) || refused(scaleY) || (near(m_scaleX, scaleX) && near(m_scaleY, scaleY))) {
        return;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    scaleChanged.dispatch(scaleX, scaleY);
}

void Display::setScale(double scale) {
    setScales(scale, scale);
}

void Display::setImage(std::shared_ptr<Image> image) {
    if (image == nullptr || image == m_image) {
        return;
    }
    m_image = std::move(image);
    imageChanged.dispatch(m_image);
}

void Display::release() {
    // Dropping the reference keeps a second release from giving the same list to the pool twice.
    Pool::release(std::exchange(filters, nullptr));
    imageChanged.removeAll();
    scaleChanged.removeAll();
    // Cleared directly because setImage ignores null.
    m_image = nullptr;
}

Display& Display::init(std::shared_ptr<Image> image) {
    visible = true;
    renderIndex = -1;
    filters = Pool::get<ImageFilters>();
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    // Comes last, so a listener of imageChanged finds the other fields already reset.
    setImage(std::move(image));
    return *this;
}

} // namespace quorvent::standard::components
