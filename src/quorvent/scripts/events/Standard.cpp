/*
 * Gives the standard trigger's word and publishes it with the same name and scope.
 */
#include "quorvent/scripts/events/Standard.h"

namespace quorvent::scripts::events {

std::string Standard::toString() const {
    return "Standard";
}

pugi::xml_node Standard::publish(pugi::xml_node parent) const {
    return element(parent, "Standard", "Standard");
}

} // namespace quorvent::scripts::events
