/*
 * Answers true without testing the platform, and hands any parameter to parametersError, so it
 * keeps no state.
 */
#include "game/scenarioScript/functions/global/IsMobile.h"

namespace scenarioScript::functions::global {

void IsMobile::setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) {
    parametersError(index, value);
}

quorvent::scripts::ScriptValue IsMobile::specificGetValue() const {
    return true;
}

} // namespace scenarioScript::functions::global
