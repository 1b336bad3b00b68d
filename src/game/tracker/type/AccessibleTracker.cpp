/*
 * Turns a skipped or accessed place into one actionTrace call on the tracker, giving verb and type
 * as text; the type is filled in before the call, so the tracker receives one even when the caller
 * named none.
 */
#include "game/tracker/type/AccessibleTracker.h"

#include "game/tracker/Tracker.h"
#include "game/tracker/Verb.h"

namespace tracker::type {

namespace {

void trace(Tracker& tracker, Verb verb, std::optional<Accessible> type, std::string_view id) {
    tracker.actionTrace(Enumeration<Verb>::text(verb),
                        Enumeration<Accessible>::text(type.value_or(Accessible::accessible)), id);
}

} // namespace

void AccessibleTracker::skipped(std::string_view id, std::optional<Accessible> type) {
    trace(*tracker, Verb::skipped, type, id);
}

void AccessibleTracker::accessed(std::string_view id, std::optional<Accessible> type) {
    trace(*tracker, Verb::accessed, type, id);
}

} // namespace tracker::type
