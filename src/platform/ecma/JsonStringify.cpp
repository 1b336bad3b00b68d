/*
 * Walks the value depth first and appends its text to a single string. Structure and numbers are
 * written here, because the library's own dump would write a double of 3 as "3.0"; only strings
 * and keys go through that dump, for its quoting and escaping.
 */
#include "platform/ecma/JsonStringify.h"

#include "platform/ecma/NumberToString.h"

#include <cmath>

namespace platform::ecma {

namespace {

using Json = nlohmann::ordered_json;

void writeText(const std::string& text, std::string& out) {
    // The replace handler keeps dump from throwing on malformed UTF-8, and the false leaves
    // characters outside ASCII unescaped.
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void write(const Json& value, std::string& out) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                out += first ? "" : ",";
                first = false;
                writeText(key, out);
                out += ':';
                write(member, out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                out += first ? "" : ",";
                first = false;
                write(element, out);
            }
            out += ']';
            break;
        }
        case Json::value_t::string:
            writeText(value.get_ref<const std::string&>(), out);
            break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: {
            // Integers pass through double as well, so those beyond 2^53 may round:
            // 9007199254740993 is written as 9007199254740992.
            const double number = value.get<double>();
            out += std::isfinite(number) ? numberToString(number) : "null";
            break;
        }
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        // Null comes here, as do the library's binary and discarded values.
        default:
            out += "null";
            break;
    }
}

} // namespace

std::string jsonStringify(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, out);
    return out;
}

} // namespace platform::ecma
