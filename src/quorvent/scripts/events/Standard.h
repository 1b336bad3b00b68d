/*
 * Declares the trigger whose overrides replace the generic event's empty word and its published
 * attributes.
 */
#pragma once

#include "quorvent/scripts/events/Event.h"

namespace quorvent::scripts::events {

// The "Standard" trigger.
class Standard : public Event {
public:
    std::string toString() const override;
    pugi::xml_node publish(pugi::xml_node parent) const override;
};

} // namespace quorvent::scripts::events
