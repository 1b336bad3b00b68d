#pragma once

#include "game/scenarioScript/GameAction.h"
#include "quorvent/scripts/functionString/StringValue.h"

#include <string>

namespace scenarioScript::action::global {

// Switches the scenario's project to another of its modules and starts that module's "Start" trigger.
// Completes once the new module's start has been launched, or, when the module cannot be prepared, after
// an error line, the old module staying current.
class ChangeModule : public GameAction<quorvent::scripts::functionString::StringValue> {
public:
    ChangeModule();

protected:
    void executeSpecific() override;

private:
    void onReady(const std::string& moduleName);
    void onFailed(const std::string& moduleName, const std::string& reason);
};

} // namespace scenarioScript::action::global
