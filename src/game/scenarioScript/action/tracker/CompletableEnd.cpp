/*
 * Reads the identifier, success and score, and passes them with the resolved type to the tracker's
 * completed call. A missing input, an unusable type or an absent tracker skips the report, but the
 * action still dispatches completed, so the scenario goes on.
 */
#include "game/scenarioScript/action/tracker/CompletableEnd.h"

#include "game/scenarioScript/action/tracker/CompletableReport.h"
#include "game/tracker/type/CompletableTracker.h"

#include <string>

namespace scenarioScript::action::tracker {

CompletableEnd::CompletableEnd()
    : GameAction("CompletableEnd", {"m_completableId", "m_completableType", "m_success", "m_score"}) {}

void CompletableEnd::executeSpecific() {
    // Index 1 is not required: CompletableReport::type accepts a null input.
    if (inputsGiven<0, 2, 3>()) {
        if (const auto type = CompletableReport::type(*this, input<1>().get())) {
            const std::string id = input<0>()->getValue().toText();
            const bool success = input<2>()->getValue().toTruth();
            const double score = input<3>()->getValue().toNumber();
            if (auto* completable = CompletableReport::tracker()) {
                completable->completed(id, success, score, *type);
            }
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::tracker
