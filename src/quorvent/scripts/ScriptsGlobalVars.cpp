/*
 * Builds the table of project-wide values from XML and serves lookups and changes on it. parse
 * feeds each Object child to parseOne, which creates the component, gives it its initial value,
 * offers it to the log controller and appends it. Both setters go through the getters to find, and
 * write parameter 0 of the shared component, so holders of that component see the change. An
 * unknown id or name is ignored.
 */
#include "quorvent/scripts/ScriptsGlobalVars.h"

#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/XmlAttribute.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <algorithm>

namespace quorvent::scripts {

ScriptsGlobalVars::ScriptsGlobalVars(ScriptLogController* logController) : m_logControllerRef(logController) {}

void ScriptsGlobalVars::parse(const pugi::xml_node& element) {
    for (const pugi::xml_node& object : element.children("Object")) {
        parseOne(object);
    }
}

void ScriptsGlobalVars::parseOne(const pugi::xml_node& object) {
    auto value = tools::factory::ClassRegistry::global().create<Component>(object.attribute("descriptor").value());
    if (value == nullptr) {
        return;
    }
    // A missing value attribute makes this a null value, which still goes to setParameter. The
    // entry keeps its own copy as well, apart from the component's current value.
    const ScriptValue initValue(XmlAttribute::text(object, "value"));
    value->setParameter(0, initValue);
    if (m_logControllerRef != nullptr) {
        m_logControllerRef->setLogCallbackTo(value);
    }
    m_globalVars.emplace_back(XmlAttribute::text(object, "id"), XmlAttribute::text(object, "name"), std::move(value),
                              initValue);
}

const GlobalVarData* ScriptsGlobalVars::find(std::optional<std::string> GlobalVarData::*field,
                                             std::string_view key) const {
    // An entry whose id or name is absent matches no key, not even an empty one, since an empty
    // optional never equals a text.
    auto found = std::ranges::find_if(m_globalVars, [&](const GlobalVarData& data) { return data.*field == key; });
    return found == m_globalVars.end() ? nullptr : &*found;
}

std::shared_ptr<Component> ScriptsGlobalVars::getByName(std::string_view name) const {
    const GlobalVarData* found = find(&GlobalVarData::name, name);
    return found == nullptr ? nullptr : found->object;
}

std::shared_ptr<Component> ScriptsGlobalVars::getById(std::string_view id) const {
    const GlobalVarData* found = find(&GlobalVarData::id, id);
    return found == nullptr ? nullptr : found->object;
}

void ScriptsGlobalVars::setGlobalVarByName(std::string_view name, const ScriptValue& value) {
    if (auto object = getByName(name)) {
        object->setParameter(0, value);
    }
}

void ScriptsGlobalVars::setGlobalVarById(std::string_view id, const ScriptValue& value) {
    if (auto object = getById(id)) {
        object->setParameter(0, value);
    }
}

void ScriptsGlobalVars::reinitAllGlobalVar() {
    for (GlobalVarData& data : m_globalVars) {
        data.reinit();
    }
}

void ScriptsGlobalVars::dispose() {
    // Drops only the table's shares; a component that someone else still holds lives on.
    m_globalVars = {};
}

} // namespace quorvent::scripts
