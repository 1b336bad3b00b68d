#pragma once

#include "game/tracker/Fwd.h"
#include "game/tracker/type/Completable.h"

#include <optional>
#include <string_view>

namespace tracker::type {

// Reports things that are started, progressed and completed: the extensions a verb carries go first, the
// trace last, each through the facade. A missing type is `completable`.
class CompletableTracker {
public:
    explicit CompletableTracker(Tracker& tracker) : tracker(&tracker) {}

    void progressed(std::string_view id, double value, std::optional<Completable> type = std::nullopt);
    void initialized(std::string_view id, std::optional<Completable> type = std::nullopt);
    void completed(std::string_view id, bool success, double score, std::optional<Completable> type = std::nullopt);

    Tracker* tracker;
};

} // namespace tracker::type
