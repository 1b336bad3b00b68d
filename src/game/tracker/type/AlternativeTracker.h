#pragma once

#include "game/tracker/Fwd.h"
#include "game/tracker/type/Alternative.h"
#include "quorvent/scripts/Fwd.h"

#include <optional>
#include <string_view>

namespace tracker::type {

// Reports choices selected or unlocked, with the response chosen. A missing type is `alternative`.
class AlternativeTracker {
public:
    explicit AlternativeTracker(Tracker& tracker) : tracker(&tracker) {}

    void unlocked(std::string_view id, std::string_view response, std::optional<Alternative> type = std::nullopt);
    // A success that is null sends no success extension; any other value is read as a Boolean the
    // runtime's way (a non-empty text is true).
    void selected(std::string_view id, std::string_view response, const quorvent::scripts::ScriptValue& success,
                  std::optional<Alternative> type = std::nullopt);

    Tracker* tracker;
};

} // namespace tracker::type
