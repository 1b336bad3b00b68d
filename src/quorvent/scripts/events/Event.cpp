/*
 * Supplies the generic trigger and the element builder that the specific triggers call with their
 * own name and scope.
 */
#include "quorvent/scripts/events/Event.h"

namespace quorvent::scripts::events {

std::string Event::toString() const {
    return "";
}

// Still appends an element, although toString gives an empty text.
pugi::xml_node Event::publish(pugi::xml_node parent) const {
    return element(parent, "_nom_de_l'interaction_", "Event");
}

pugi::xml_node Event::element(pugi::xml_node parent, const char* name, const char* scope) {
    pugi::xml_node event = parent.append_child("Event");
    event.append_attribute("Name") = name;
    event.append_attribute("Scope") = scope;
    return event;
}

} // namespace quorvent::scripts::events
