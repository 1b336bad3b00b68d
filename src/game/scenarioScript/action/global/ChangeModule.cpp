/*
 * Hands the module name to the script system and leaves the rest to one of two callbacks: onReady
 * starts the module that has become current, onFailed logs the reason. Both finish by dispatching
 * completed, so a failed change ends the action too.
 */
#include "game/scenarioScript/action/global/ChangeModule.h"

#include "game/Application.h"
#include "platform/app/ScriptMarks.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

namespace scenarioScript::action::global {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ChangeModule::ChangeModule() : GameAction("ChangeModule", {"m_module"}) {}

void ChangeModule::executeSpecific() {
    if (!inputsGiven()) {
        completed.dispatch();
        return;
    }
    // The name as the scenario wrote it: the script system strips its line breaks, the messages keep them.
    const std::string moduleName = input<0>()->getValue().toText();
    // Each callback carries its own copy of the name, because the local one is gone once this
    // function has returned.
    Application::global->skerrowinEngine->scriptSystem->changeModule(
        moduleName, [this, moduleName] { onReady(moduleName); },
        [this, moduleName](const std::string& reason) { onFailed(moduleName, reason); });
}

void ChangeModule::onReady(const std::string& moduleName) {
    Monitoring::log(Criticality::info, formatText("Script module ready : {}. Call trigger start.", moduleName),
                    "popup");
    // The start comes before the mark, so whoever sees "module:intro" for a module named "intro"
    // knows that its start has already been launched. completed goes out last, after both.
    Application::global->startCurrentModule();
    platform::app::ScriptMarks::raise("module:" + moduleName);
    completed.dispatch();
}

void ChangeModule::onFailed(const std::string& moduleName, const std::string& reason) {
    Monitoring::log(Criticality::error, formatText("Script module failed : {} reason : {}", moduleName, reason),
                    "popup");
    completed.dispatch();
}

} // namespace scenarioScript::action::global
