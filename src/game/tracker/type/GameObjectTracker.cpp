/*
 * Turns the use of an object, or an interaction with it, into one actionTrace call on the tracker;
 * both methods share one helper, which writes verb and type as text and fills in a missing type.
 */
#include "game/tracker/type/GameObjectTracker.h"

#include "game/tracker/Tracker.h"
#include "game/tracker/Verb.h"

namespace tracker::type {

namespace {

void trace(Tracker& tracker, Verb verb, std::optional<TrackedGameObject> type, std::string_view id) {
    tracker.actionTrace(Enumeration<Verb>::text(verb),
                        Enumeration<TrackedGameObject>::text(type.value_or(TrackedGameObject::gameObject)), id);
}

} // namespace

void GameObjectTracker::used(std::string_view id, std::optional<TrackedGameObject> type) {
    trace(*tracker, Verb::used, type, id);
}

void GameObjectTracker::interacted(std::string_view id, std::optional<TrackedGameObject> type) {
    trace(*tracker, Verb::interacted, type, id);
}

} // namespace tracker::type
