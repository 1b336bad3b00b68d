/*
 * Resolves an optional enum input to a completable type and looks up the tracker through the
 * global application. The callers ask for the type first and stop when there is none. An unusable
 * type is logged here, whereas an absent tracker gives null without a log line.
 */
#include "game/scenarioScript/action/tracker/CompletableReport.h"

#include "game/Application.h"
#include "game/tracker/Enumeration.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/enums/EnumVal.h"

namespace scenarioScript::action::tracker {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using ::tracker::Enumeration;
using ::tracker::type::Completable;

std::optional<Completable> CompletableReport::type(const quorvent::scripts::actions::Action& action,
                                                   const quorvent::scripts::enums::EnumVal* input) {
    if (input == nullptr) {
        return Completable::completable;
    }
    const quorvent::scripts::ScriptValue value = input->getValue();
    // Tested before asEnum, so that an input holding nothing takes the default and does not count
    // as an error.
    if (value.isNull()) {
        return Completable::completable;
    }
    const auto* member = value.asEnum();
    // A value that is no enum and an enum member that fromMember cannot match both end as none,
    // and so share the error below.
    std::optional<Completable> type = member != nullptr ? Enumeration<Completable>::fromMember(*member) : std::nullopt;
    if (!type) {
        Monitoring::log(Criticality::error,
                        formatText("Script action {} has the type {}, which is no {}, so it completes without effect",
                                   platform::ecma::inQuotes(action.getLogName()),
                                   platform::ecma::inQuotes(value.toText()), Enumeration<Completable>::Traits::name),
                        "script", "", "");
    }
    return type;
}

::tracker::type::CompletableTracker* CompletableReport::tracker() {
    // The order matters: the second test reads through the pointer that the first one checks.
    if (Application::global == nullptr || Application::global->tracker == nullptr) {
        return nullptr;
    }
    // The caller does not own the result; the actions use it at once and do not store it.
    return &Application::global->tracker->completable;
}

} // namespace scenarioScript::action::tracker
