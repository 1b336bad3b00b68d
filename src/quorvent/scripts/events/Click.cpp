/*
 * Gives the click trigger's word and publishes it through the shared element builder.
 */
#include "quorvent/scripts/events/Click.h"

namespace quorvent::scripts::events {

std::string Click::toString() const {
    return "Click";
}

pugi::xml_node Click::publish(pugi::xml_node parent) const {
    return element(parent, "Click", "Click");
}

} // namespace quorvent::scripts::events
