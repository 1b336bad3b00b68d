#pragma once

#include <pugixml.hpp>

#include <string>

namespace quorvent::scripts::events {

// The word of a trigger kind and an XML element describing it; the generic event has no word of its own.
class Event {
public:
    virtual ~Event() = default;

    virtual std::string toString() const;
    // Appends to `parent` an element "Event" with the attributes Name and Scope, and gives it.
    virtual pugi::xml_node publish(pugi::xml_node parent) const;

protected:
    static pugi::xml_node element(pugi::xml_node parent, const char* name, const char* scope);
};

} // namespace quorvent::scripts::events
