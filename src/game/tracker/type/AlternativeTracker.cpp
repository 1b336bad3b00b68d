/*
 * Reports a choice by first setting its response on the tracker, and for a selection its success
 * where known, then sending one trace with verb, type and id.
 */
#include "game/tracker/type/AlternativeTracker.h"

#include "game/tracker/Tracker.h"
#include "game/tracker/Verb.h"
#include "quorvent/scripts/ScriptValue.h"

namespace tracker::type {

namespace {

void trace(Tracker& tracker, Verb verb, std::optional<Alternative> type, std::string_view id) {
    tracker.actionTrace(Enumeration<Verb>::text(verb),
                        Enumeration<Alternative>::text(type.value_or(Alternative::alternative)), id);
}

} // namespace

void AlternativeTracker::unlocked(std::string_view id, std::string_view response, std::optional<Alternative> type) {
    tracker->setResponse(response);
    trace(*tracker, Verb::unlocked, type, id);
}

void AlternativeTracker::selected(std::string_view id, std::string_view response,
                                  const quorvent::scripts::ScriptValue& success, std::optional<Alternative> type) {
    tracker->setResponse(response);
    // Tested before the conversion because toTruth yields only true or false: without the test, an
    // unknown outcome would be reported as a definite one.
    if (!success.isNull()) {
        tracker->setSuccess(success.toTruth());
    }
    trace(*tracker, Verb::selected, type, id);
}

} // namespace tracker::type
