/*
 * Puts one glow filter into a display's filter list when the highlight turns on and takes the same
 * filter out when it turns off. Highlight decides when to run the two functions; a display without
 * a filter list is logged and left as it is.
 */
#include "quorvent/standard/interaction/components/GlowHighlight.h"

#include "platform/filters/GlowFilter.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Display.h"

namespace quorvent::standard::interaction::components {

using standard::components::Display;

namespace {

// A display given back to the pool has no filter list any more.
bool hasFilters(const Display& display) {
    if (display.filters != nullptr) {
        return true;
    }
    monitoring::Monitoring::log(monitoring::Criticality::warning,
                                "Glow highlight ignored: the display has no filter list (released?).", "interaction");
    return false;
}

} // namespace

// The lambdas call the virtual methods, so an override in a subclass takes part; they run only on
// a switch, after glow has been built.
GlowHighlight::GlowHighlight(std::uint32_t color, double blurX, double blurY)
    : Highlight([this](Display& display) { addToFilters(display); },
                [this](Display& display) { removeFromFilters(display); }),
      glow(std::make_shared<platform::filters::GlowFilter>(color, 1.0, blurX, blurY, 2.0, 1, false, false)) {}

void GlowHighlight::removeFromFilters(Display& display) {
    if (hasFilters(display)) {
        display.filters->remove(glow);
    }
}

void GlowHighlight::addToFilters(Display& display) {
    if (hasFilters(display)) {
        display.filters->add(glow);
    }
}

} // namespace quorvent::standard::interaction::components
