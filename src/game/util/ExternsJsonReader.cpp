/*
 * Reads an externs document into the script variables of the current project. read finds the array
 * of entries, readExternsContent finds the project, and readVarContent sends an entry to the
 * reader for its type. The two list readers share updatePOIList, which reports an unreadable value
 * by throwing; they catch it, so the next entry is still read. Absent and refused addresses both
 * travel as an empty optional, and the matching setter is then not called.
 */
#include "game/util/ExternsJsonReader.h"

#include "game/Application.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/standard/file/json/JsonValueText.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace util {

using nlohmann::ordered_json;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::ScriptsGlobalVars;
using quorvent::scripts::ScriptValue;
using quorvent::standard::file::json::JsonValueText;
using scenarioScript::minigame::MiniGameValue;
using scenarioScript::mixed::ListOrGameValue;
using scenarioScript::poi::ListOfPOIValue;

namespace {

// The text of the member; none when it is absent or null.
std::optional<std::string> textOf(const ordered_json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : JsonValueText::plain(*found);
}

// The address, unless refused (then logged).
std::optional<std::string> accepted(std::optional<std::string> address, const std::string& name) {
    if (!address) {
        return std::nullopt;
    }
    if (const auto refusal = platform::net::AddressPolicy::refusal(platform::net::AddressUse::named, *address)) {
        Monitoring::log(Criticality::warning,
                        formatText("The extern {} names the address {}, which is refused ({}): it is left out",
                                   inQuotes(name), inQuotes(platform::net::maskedAddress(*address)), *refusal),
                        "externs");
        return std::nullopt;
    }
    return address;
}

// The points' addresses; none, logged, when one of them is refused: the list then stays as it was.
std::optional<ListOfPOIValue::List> pointsOf(const ordered_json& list, const std::string& name) {
    if (!list.is_array()) {
        throw std::invalid_argument("its list is no array");
    }
    // Points are gathered in a separate array, so a refusal part-way leaves the variable's list
    // untouched. With three points of which the second is refused, the third is not looked at and
    // none is returned.
    ScriptValue::Array points;
    points.reserve(list.size());
    for (const ordered_json& element : list) {
        // A null element has no plain text to dereference, so it is given the word null, which
        // then goes through the address check like any other point.
        auto address = accepted(element.is_null() ? std::string("null") : *JsonValueText::plain(element), name);
        if (!address) {
            return std::nullopt;
        }
        points.emplace_back(std::move(*address));
    }
    return std::make_shared<const ScriptValue::Array>(std::move(points));
}

} // namespace

void ExternsJsonReader::read(const ordered_json& json) {
    if (json.is_array()) {
        Monitoring::log(Criticality::info, "Old externs json format detected.", "externs");
        readExternsContent(json);
        return;
    }
    // contains has to come first: on a const object, operator[] with an absent key is undefined
    // behaviour.
    if (json.is_object() && json.contains("externs") && json["externs"].is_array()) {
        Monitoring::log(Criticality::info, "New externs json format detected.", "externs");
        readExternsContent(json["externs"]);
        return;
    }
    Monitoring::log(Criticality::warning,
                    "Externs content is not properly formatted, should be an array (old format) or an object with an "
                    "\"externs\" field containing an array (new format). Skipping...",
                    "externs");
}

void ExternsJsonReader::readExternsContent(const ordered_json& entries) {
    const auto* application = Application::global;
    const auto* project = application != nullptr && application->skerrowinEngine != nullptr
                              ? application->skerrowinEngine->scriptSystem->getCurrentProject()
                              : nullptr;
    if (project == nullptr || project->externVars == nullptr) {
        Monitoring::log(Criticality::warning, "No scenario project to take the externs: they are not applied",
                        "externs");
        return;
    }
    // Two entries with the same name are both applied, so for a plain variable the later one wins.
    for (const ordered_json& entry : entries) {
        readVarContent(entry, *project->externVars);
    }
}

void ExternsJsonReader::readVarContent(const ordered_json& entry, ScriptsGlobalVars& vars) {
    const auto name = textOf(entry, "name");
    // Variables are filled, not created: a name the project does not declare is passed over
    // without a log.
    if (!name || vars.getByName(*name) == nullptr) {
        return;
    }
    const auto found = entry.find("value");
    // A missing value becomes JSON null, which the readers then reject with a log. The conditional
    // makes a temporary, and binding it to a const reference keeps it alive to the end of the
    // method.
    const ordered_json& value = found == entry.end() ? ordered_json() : *found;
    // The match is exact: an absent type, or one such as "listofpoi", falls to readPlain.
    const std::string type = textOf(entry, "type").value_or("");
    if (type == "ListOfPOI") {
        readListOfPOI(value, *name, vars);
    } else if (type == "ListOrGame") {
        readListOrGame(value, *name, vars);
    } else {
        readPlain(value, *name, vars);
    }
}

// Changes the variable's own list in place, so a failure midway is not undone. With a good
// "startUrl" and a "list" holding the number 5, the start page is set, then pointsOf throws and
// the error is logged.
void ExternsJsonReader::readListOfPOI(const ordered_json& value, const std::string& name, ScriptsGlobalVars& vars) {
    try {
        const auto list = std::dynamic_pointer_cast<ListOfPOIValue>(vars.getByName(name));
        if (list == nullptr) {
            throw std::invalid_argument("the variable is no ListOfPOI");
        }
        updatePOIList(*list, value, name);
    } catch (const std::exception&) {
        Monitoring::log(Criticality::error,
                        formatText("Error while reading ListOfPOI {} properties, ignoring.", inQuotes(name)),
                        "externs");
    }
}

void ExternsJsonReader::readListOrGame(const ordered_json& value, const std::string& name, ScriptsGlobalVars& vars) {
    const auto mixed = std::dynamic_pointer_cast<ListOrGameValue>(vars.getByName(name));
    if (mixed == nullptr) {
        Monitoring::log(Criticality::warning,
                        formatText("The extern {} is no ListOrGame value, skipping.", inQuotes(name)), "externs");
        return;
    }
    if (value.is_string()) {
        if (auto address = accepted(value.get<std::string>(), name)) {
            auto game = std::make_shared<MiniGameValue>();
            game->setValue(std::move(*address));
            mixed->setGame(std::move(game));
        }
        return;
    }
    try {
        // Filled apart from the variable and handed over only when the whole value was read, so
        // unlike in readListOfPOI a failure leaves the variable as it was. A refused point does
        // not throw: the new list is then still set, without points from this value.
        auto list = std::make_shared<ListOfPOIValue>();
        updatePOIList(*list, value, name);
        mixed->setList(std::move(list));
    } catch (const std::exception&) {
        Monitoring::log(Criticality::error,
                        formatText("Error while reading ListOfPOI value for mixed ListOrGame {} properties, ignoring.",
                                   inQuotes(name)),
                        "externs");
    }
}

// The text may sit directly in the value or one level deeper: "abc" and {"value": "abc"} both
// store abc. Deeper nesting, an array or a null is logged and skipped.
void ExternsJsonReader::readPlain(const ordered_json& value, const std::string& name, ScriptsGlobalVars& vars) {
    const ordered_json* held = &value;
    if (value.is_object()) {
        const auto inner = value.find("value");
        held = inner == value.end() ? nullptr : &*inner;
    }
    // null counts as a primitive in nlohmann::json, hence its own test; it has no text to
    // dereference.
    if (held == nullptr || !held->is_primitive() || held->is_null()) {
        Monitoring::log(Criticality::warning, formatText("The extern {} has no text value, skipping.", inQuotes(name)),
                        "externs");
        return;
    }
    vars.setGlobalVarByName(name, ScriptValue(*JsonValueText::plain(*held)));
}

void ExternsJsonReader::updatePOIList(ListOfPOIValue& list, const ordered_json& value, const std::string& name) {
    // Set first, so the name stays even when the value proves to be no object.
    list.setExtName(name);
    if (!value.is_object()) {
        throw std::invalid_argument("the value is no object");
    }
    if (auto start = accepted(textOf(value, "startUrl"), name)) {
        list.setStartUrl(std::move(*start));
    }
    if (auto end = accepted(textOf(value, "endUrl"), name)) {
        list.setEndUrl(std::move(*end));
    }
    const auto points = value.find("list");
    // Absent or null keeps the present points, while an empty array passes pointsOf and so empties
    // the list.
    if (points == value.end() || points->is_null()) {
        return;
    }
    if (auto addresses = pointsOf(*points, name)) {
        list.setValue(std::move(*addresses));
    }
}

} // namespace util
