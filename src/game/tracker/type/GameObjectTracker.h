#pragma once

#include "game/tracker/Fwd.h"
#include "game/tracker/type/TrackedGameObject.h"

#include <optional>
#include <string_view>

namespace tracker::type {

// Reports objects interacted with or used. A missing type is `gameObject`.
class GameObjectTracker {
public:
    explicit GameObjectTracker(Tracker& tracker) : tracker(&tracker) {}

    void used(std::string_view id, std::optional<TrackedGameObject> type = std::nullopt);
    void interacted(std::string_view id, std::optional<TrackedGameObject> type = std::nullopt);

    Tracker* tracker;
};

} // namespace tracker::type
