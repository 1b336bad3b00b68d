#pragma once

#include "game/tracker/type/Completable.h"
#include "game/tracker/type/Fwd.h"
#include "quorvent/scripts/actions/Fwd.h"
#include "quorvent/scripts/enums/Fwd.h"

#include <optional>

namespace scenarioScript::action::tracker {

// What the completable actions share: the type they report and the tracker they report to.
class CompletableReport {
public:
    CompletableReport() = delete;

    // The member of the action's type input: `completable` when the input was not given or holds nothing.
    // None, after an error line naming the action and the value, when it holds anything but a completable
    // type, so that the action reports nothing rather than a wrong type.
    static std::optional<::tracker::type::Completable> type(const quorvent::scripts::actions::Action& action,
                                                            const quorvent::scripts::enums::EnumVal* input);
    // The game's completable tracker; null while the run has no tracker.
    static ::tracker::type::CompletableTracker* tracker();
};

} // namespace scenarioScript::action::tracker
