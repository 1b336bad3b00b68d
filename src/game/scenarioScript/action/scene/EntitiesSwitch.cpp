/*
 * Runs one switch over a list of named entities. setParameter stores the functions, and
 * executeSpecific evaluates them at run time, looks each name up in the engine and hands the
 * entity to the subclass's apply. The result of apply decides whether a mark is raised, while
 * problems with single names are logged and do not stop the loop.
 */
#include "game/scenarioScript/action/scene/EntitiesSwitch.h"

#include "game/Application.h"
#include "platform/app/ScriptMarks.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"

#include <utility>

namespace scenarioScript::action::scene {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::scripts::ScriptValue;

EntitiesSwitch::EntitiesSwitch(std::string shortName, std::string flagField, std::string mark)
    : Action(std::move(shortName)), m_flagField(std::move(flagField)), m_mark(std::move(mark)) {}

void EntitiesSwitch::setParameter(std::int32_t index, const ScriptValue& value) {
    switch (index) {
        case 0:
            m_entityNames = value.objectsAs<quorvent::scripts::functionString::StringFunction>();
            break;
        case 1:
            m_flag = value.objectAs<quorvent::scripts::functionBool::BoolFunction>();
            break;
        default:
            parametersError(index, value);
    }
}

void EntitiesSwitch::executeSpecific() {
    if (hasInput(m_entityNames, "m_entityNames")) {
        // An absent flag counts as true. It is evaluated once, before the loop, so the whole list
        // gets the same value.
        const bool flag = m_flag == nullptr || m_flag->getValue().toTruth();
        const auto& engine = *Application::global->skerrowinEngine->engine;
        for (const auto& function : *m_entityNames) {
            if (function == nullptr) {
                // An empty slot in the list is reported like a missing input, and the remaining
                // names are still processed.
                missingInput("m_entityNames");
                continue;
            }
            const std::string name = function->getValue().toText();
            if (const auto entity = engine.getEntity(name)) {
                // A mark needs both a successful apply and a true flag: with the mark "shown",
                // switching on "door" raises "shown:door", and switching it off raises nothing.
                if (apply(name, *entity, flag) && flag) {
                    platform::app::ScriptMarks::raise(m_mark + ":" + name);
                }
            } else {
                warn(name, "can not be found");
            }
        }
    }
    // Reached with a missing list too, so the scenario goes on.
    completed.dispatch();
}

void EntitiesSwitch::warn(const std::string& name, const std::string& what) {
    Monitoring::log(Criticality::warning, formatText("Entity named {} {}, ignoring.", inQuotes(name), what), "script",
                    "entity");
}

void EntitiesSwitch::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    // The list is optional, so its field is left out when no list was set; m_flag is passed on
    // even when null.
    if (m_entityNames) {
        ScriptValue::Array names;
        for (const auto& name : *m_entityNames) {
            names.emplace_back(name);
        }
        putField(data, "m_entityNames", ScriptValue(std::move(names)));
    }
    putField(data, m_flagField, m_flag);
}

} // namespace scenarioScript::action::scene
