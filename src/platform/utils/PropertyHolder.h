#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform::utils {

class PropertyHolder;

// A property's value as read by name: null, a Boolean, a number, a text or another object with properties.
// An object is only valid during the call chain that read it.
using PropertyValue = std::variant<std::monostate, bool, double, std::string, const PropertyHolder*>;

// An object whose public properties can be read by name at run time, through an explicit table of
// readable properties per class (see PropertyTable).
class PropertyHolder {
public:
    virtual ~PropertyHolder() = default;

    // None when the object has no public property of that name.
    [[nodiscard]] virtual std::optional<PropertyValue> getPublicProperty(std::string_view name) const = 0;
};

// The runtime's text of a value: numbers as it writes them, null as "null", an object as "[object Object]".
std::string propertyText(const PropertyValue& value);

} // namespace platform::utils
