/*
 * Reads values of a loaded JSON document as text, integer, floating-point number or Boolean. Each
 * typed reading finds its node through get, converts it to text with JsonValueText and interprets
 * that text, so the number 1 and the string "1" read alike.
 */
#include "quorvent/standard/file/json/DataRepository.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/json/JsonValueText.h"

namespace quorvent::standard::file::json {

using platform::ecma::formatText;

// Passing true makes the base class log every key that is not found.
DataRepository::DataRepository() : JsonRepository(true) {}

const JsonRepository::Json* DataRepository::get(const KeyPath& key, const KeyPath::Keys& extra) const {
    return _get(KeyPath(key, extra));
}

// A JSON null is present and reads as the text "null"; only a missing key gives none.
std::optional<std::string> DataRepository::getString(const KeyPath& key, const KeyPath::Keys& extra) const {
    const Json* value = get(key, extra);
    return value == nullptr ? std::nullopt : std::optional<std::string>(JsonValueText::descriptive(*value));
}

std::optional<std::int32_t> DataRepository::getInt(const KeyPath& key, const KeyPath::Keys& extra) const {
    const Json* value = get(key, extra);
    if (value == nullptr) {
        return std::nullopt;
    }
    // No digit reads as NaN, which the int conversion turns into 0.
    return platform::ecma::toInt32(platform::ecma::parseInt(JsonValueText::plain(*value).value_or("")));
}

std::optional<double> DataRepository::getFloat(const KeyPath& key, const KeyPath::Keys& extra) const {
    const Json* value = get(key, extra);
    if (value == nullptr) {
        return std::nullopt;
    }
    return platform::ecma::parseFloat(JsonValueText::plain(*value).value_or(""));
}

std::optional<bool> DataRepository::getBool(const KeyPath& key, const KeyPath::Keys& extra) const {
    const Json* value = get(key, extra);
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::string> text = JsonValueText::plain(*value);
    // The comparison is exact, so "True" is logged as unknown. A JSON null holds no text, equals
    // none of the four and is logged too.
    if (text == "1" || text == "true") {
        return true;
    }
    if (text == "0" || text == "false") {
        return false;
    }
    monitoring::Monitoring::log(
        monitoring::Criticality::error,
        formatText("Unknown boolean value: {} at \"{}\"", text.value_or("null"), KeyPath(key, extra).toString()),
        "json");
    return std::nullopt;
}

} // namespace quorvent::standard::file::json
