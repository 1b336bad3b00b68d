/*
 * Turns JSON values into text in two styles that differ for null, arrays and objects and share one
 * conversion for strings, Booleans and numbers. Both recurse into arrays, each in its own style;
 * only the descriptive one shows the fields of an object.
 */
#include "quorvent/standard/file/json/JsonValueText.h"

#include "platform/ecma/NumberToString.h"

namespace quorvent::standard::file::json {

using Json = nlohmann::ordered_json;

namespace {

std::optional<std::string> scalar(const Json& value) {
    if (value.is_string()) {
        return value.get_ref<const std::string&>();
    }
    if (value.is_boolean()) {
        return std::string(value.get<bool>() ? "true" : "false");
    }
    if (value.is_number()) {
        // Integers pass through double as well, so they are exact only up to 2^53.
        return platform::ecma::numberToString(value.get<double>());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> JsonValueText::plain(const Json& value) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_object()) {
        return std::string("[object Object]");
    }
    if (value.is_array()) {
        std::string text;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            // Null elements leave an empty place and nested arrays lose their brackets:
            // [1,null,[2,3]] gives "1,,2,3".
            text += plain(value[i]).value_or("");
        }
        return text;
    }
    return scalar(value);
}

std::string JsonValueText::descriptive(const Json& value) {
    if (value.is_null()) {
        return "null";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            text += (i > 0 ? "," : "") + descriptive(value[i]);
        }
        return text + "]";
    }
    if (value.is_object()) {
        if (value.empty()) {
            return "{}";
        }
        std::string text = "{";
        bool first = true;
        for (const auto& [name, field] : value.items()) {
            // {"a":1,"b":[true,null]} gives "{ a : 1, b : [true,null] }". Names and strings are
            // neither quoted nor escaped, so the result is not JSON.
            text += (first ? " " : ", ") + name + " : " + descriptive(field);
            first = false;
        }
        return text + " }";
    }
    return scalar(value).value_or("");
}

} // namespace quorvent::standard::file::json
