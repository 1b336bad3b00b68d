/*
 * Reports the start, progress and completion of something by setting the values that belong to the
 * verb on the tracker, then sending one trace.
 */
#include "game/tracker/type/CompletableTracker.h"

#include "game/tracker/Tracker.h"
#include "game/tracker/Verb.h"

namespace tracker::type {

namespace {

void trace(Tracker& tracker, Verb verb, std::optional<Completable> type, std::string_view id) {
    tracker.actionTrace(Enumeration<Verb>::text(verb),
                        Enumeration<Completable>::text(type.value_or(Completable::completable)), id);
}

} // namespace

void CompletableTracker::progressed(std::string_view id, double value, std::optional<Completable> type) {
    // The value is passed on as given, without clamping or scaling here.
    tracker->setProgress(value);
    trace(*tracker, Verb::progressed, type, id);
}

void CompletableTracker::initialized(std::string_view id, std::optional<Completable> type) {
    trace(*tracker, Verb::initialized, type, id);
}

void CompletableTracker::completed(std::string_view id, bool success, double score, std::optional<Completable> type) {
    // Success and score are set independently, so an unsuccessful completion still reports its
    // score.
    tracker->setSuccess(success);
    tracker->setScore(score);
    trace(*tracker, Verb::completed, type, id);
}

} // namespace tracker::type
