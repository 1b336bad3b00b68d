/*
 * Reads the identifier and passes it with the resolved type to the tracker's initialized call.
 * Without an identifier, a usable type or a tracker nothing is reported, yet completed is still
 * dispatched, so a failed report does not hold up the scenario.
 */
#include "game/scenarioScript/action/tracker/CompletableStart.h"

#include "game/scenarioScript/action/tracker/CompletableReport.h"
#include "game/tracker/type/CompletableTracker.h"

#include <string>

namespace scenarioScript::action::tracker {

CompletableStart::CompletableStart() : GameAction("CompletableStart", {"m_completableId", "m_completableType"}) {}

void CompletableStart::executeSpecific() {
    if (inputsGiven<0>()) {
        if (const auto type = CompletableReport::type(*this, input<1>().get())) {
            const std::string id = input<0>()->getValue().toText();
            if (auto* completable = CompletableReport::tracker()) {
                completable->initialized(id, *type);
            }
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::tracker
