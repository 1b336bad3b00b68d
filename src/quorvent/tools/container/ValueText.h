#pragma once

#include "platform/ecma/NumberToString.h"
#include "quorvent/tools/container/ClassKey.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace quorvent::tools::container {

// The text form of a value held in a container, for diagnostics: strings as they are, classes by
// name, objects through their own toString, null pointers as "null", any other object as
// "[object " + class name + "]".
class ValueText {
public:
    template <class V>
    static std::string of(const V& value) {
        if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<V, ClassKey>) {
            return value.name();
        } else if constexpr (std::is_same_v<V, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_integral_v<V>) {
            return platform::ecma::numberToString(static_cast<double>(value));
        } else if constexpr (requires { value.toString(); }) {
            return std::string(value.toString());
        } else if constexpr (requires {
                                 value == nullptr;
                                 *value;
                             }) {
            return value == nullptr ? std::string("null") : of(*value);
        } else {
            static_assert(!std::is_floating_point_v<V>, "write numbers with the ECMAScript number text helper");
            return "[object " + classKeyOf(value).name() + "]";
        }
    }
};

} // namespace quorvent::tools::container
