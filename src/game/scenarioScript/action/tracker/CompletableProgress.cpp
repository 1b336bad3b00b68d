/*
 * Reads the identifier and progress, and passes them with the resolved type to the tracker's
 * progressed call. When an input, the type or the tracker is lacking, the report is skipped and
 * completed is dispatched all the same.
 */
#include "game/scenarioScript/action/tracker/CompletableProgress.h"

#include "game/scenarioScript/action/tracker/CompletableReport.h"
#include "game/tracker/type/CompletableTracker.h"

#include <string>

namespace scenarioScript::action::tracker {

CompletableProgress::CompletableProgress()
    : GameAction("CompletableProgress", {"m_completableId", "m_completableType", "m_progress"}) {}

void CompletableProgress::executeSpecific() {
    // The type at index 1 may be absent, as CompletableReport::type has a default for it.
    if (inputsGiven<0, 2>()) {
        if (const auto type = CompletableReport::type(*this, input<1>().get())) {
            const std::string id = input<0>()->getValue().toText();
            const double progress = input<2>()->getValue().toNumber();
            if (auto* completable = CompletableReport::tracker()) {
                completable->progressed(id, progress, *type);
            }
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::tracker
