// Reads the input as an externs file and applies it to one extern variable of each kind: the read always
// ends, and every address a variable takes is one the game accepts.
#include "game/GameScriptClasses.h"
#include "game/scenarioScript/minigame/MiniGameValue.h"
#include "game/scenarioScript/mixed/ListOrGameValue.h"
#include "game/scenarioScript/poi/ListOfPOIValue.h"
#include "game/util/ExternalConfiguration.h"
#include "game/util/ExternsJsonReader.h"
#include "platform/net/AddressPolicy.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using scenarioScript::poi::ListOfPOIValue;

// Applies the entries to the variables instead of the current project's.
class Reader : public util::ExternsJsonReader {
public:
    explicit Reader(quorvent::scripts::ScriptsGlobalVars& vars) : m_vars(vars) {}
    void readExternsContent(const nlohmann::ordered_json& entries) override {
        for (const auto& entry : entries) {
            readVarContent(entry, m_vars);
        }
    }

private:
    quorvent::scripts::ScriptsGlobalVars& m_vars;
};

bool accepted(const std::string& address) {
    return address.empty() || !platform::net::AddressPolicy::refusal(platform::net::AddressUse::named, address);
}

bool acceptedList(const ListOfPOIValue* list) {
    if (list == nullptr) {
        return true;
    }
    for (const auto& point : *list->getList()) {
        if (!accepted(point.toText())) {
            return false;
        }
    }
    return accepted(list->getStartUrl()) && accepted(list->getEndUrl());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
        return true;
    }();
    (void)registered;
    pugi::xml_document document;
    document.load_string(R"(<GlobalValues>
        <Object descriptor="quorvent.scripts.functionInt.IntValue" id="e1" name="count" value="1"/>
        <Object descriptor="quorvent.scripts.functionString.StringValue" id="e2" name="title" value="none"/>
        <Object descriptor="scenarioScript.poi.ListOfPOIValue" id="e3" name="tour"/>
        <Object descriptor="scenarioScript.mixed.ListOrGameValue" id="e4" name="next"/>
        </GlobalValues>)");
    quorvent::scripts::ScriptsGlobalVars vars;
    vars.parse(document.child("GlobalValues"));

    quorvent::assets::Assets::global().addRawText("ex.json", std::string(reinterpret_cast<const char*>(data), size));
    util::ExternalConfiguration config;
    config.fileLoaded(false, "ex.json");
    if (const auto& externs = config.externsJson(); externs && !externs->is_null()) {
        Reader(vars).read(*externs);
    }
    const auto mixed = std::dynamic_pointer_cast<scenarioScript::mixed::ListOrGameValue>(vars.getByName("next"));
    const bool gameAccepted = mixed->getGame() == nullptr || accepted(mixed->getGame()->getValue().toText());
    if (!acceptedList(std::dynamic_pointer_cast<ListOfPOIValue>(vars.getByName("tour")).get()) ||
        !acceptedList(mixed->getList().get()) || !gameAccepted) {
        __builtin_trap();
    }
    return 0;
}
