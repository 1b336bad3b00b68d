#pragma once

#include "game/tracker/Fwd.h"
#include "game/tracker/type/Accessible.h"

#include <optional>
#include <string_view>

namespace tracker::type {

// Reports places and screens entered or skipped. A missing type is `accessible`.
class AccessibleTracker {
public:
    explicit AccessibleTracker(Tracker& tracker) : tracker(&tracker) {}

    void skipped(std::string_view id, std::optional<Accessible> type = std::nullopt);
    void accessed(std::string_view id, std::optional<Accessible> type = std::nullopt);

    Tracker* tracker;
};

} // namespace tracker::type
