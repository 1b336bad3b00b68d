#include "platform/utils/PropertyHolder.h"

#include "platform/ecma/NumberToString.h"

namespace platform::utils {

std::string propertyText(const PropertyValue& value) {
    if (const auto* number = std::get_if<double>(&value)) {
        return ecma::numberToString(*number);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* object = std::get_if<const PropertyHolder*>(&value); object != nullptr && *object != nullptr) {
        return "[object Object]";
    }
    return "null";
}

} // namespace platform::utils
