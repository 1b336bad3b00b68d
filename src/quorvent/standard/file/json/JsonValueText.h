#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quorvent::standard::file::json {

// The two text forms of a JSON value that data readers use.
class JsonValueText {
public:
    JsonValueText() = delete;

    // A string as it is, a number in the runtime's shortest form, "true" or "false", an array as its
    // elements' plain forms joined by "," (null elements empty), an object as "[object Object]"; none
    // for null.
    static std::optional<std::string> plain(const nlohmann::ordered_json& value);
    // As plain, but null is "null", an array is "[" + elements joined by "," + "]" and an object is
    // "{ name : value, name : value }" ("{}" when empty).
    static std::string descriptive(const nlohmann::ordered_json& value);
};

} // namespace quorvent::standard::file::json
