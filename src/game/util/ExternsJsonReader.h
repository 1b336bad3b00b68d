#pragma once

#include "game/scenarioScript/poi/Fwd.h"
#include "quorvent/scripts/Fwd.h"

#include <nlohmann/json.hpp>

#include <string>

namespace util {

// Puts an externs content into the extern variables of the current scenario project. Two layouts: an array
// of entries (old), or an object whose "externs" holds that array (new). An entry names a declared variable
// ("name"), its kind ("type": "ListOfPOI", "ListOrGame", anything else for a plain value) and its "value".
// Entries are applied in order; one that names no declared variable is skipped, one that cannot be read is
// logged and the others are still read. Addresses must pass net::AddressPolicy: a refused one is left out as if
// absent.
class ExternsJsonReader {
public:
    ExternsJsonReader() = default;
    virtual ~ExternsJsonReader() = default;
    ExternsJsonReader(const ExternsJsonReader&) = delete;
    ExternsJsonReader& operator=(const ExternsJsonReader&) = delete;

    // Fills the list from a "ListOfPOI" value: its name, and its start and end pages and points when given.
    // Throws (std::invalid_argument) when the value cannot be read, after setting what came before.
    virtual void updatePOIList(scenarioScript::poi::ListOfPOIValue& list, const nlohmann::ordered_json& value,
                               const std::string& name);
    virtual void readVarContent(const nlohmann::ordered_json& entry, quorvent::scripts::ScriptsGlobalVars& vars);
    // Into the extern variables of the current project of the game's script system.
    virtual void readExternsContent(const nlohmann::ordered_json& entries);
    virtual void read(const nlohmann::ordered_json& json);

private:
    void readListOfPOI(const nlohmann::ordered_json& value, const std::string& name,
                       quorvent::scripts::ScriptsGlobalVars& vars);
    void readListOrGame(const nlohmann::ordered_json& value, const std::string& name,
                        quorvent::scripts::ScriptsGlobalVars& vars);
    static void readPlain(const nlohmann::ordered_json& value, const std::string& name,
                          quorvent::scripts::ScriptsGlobalVars& vars);
};

} // namespace util
