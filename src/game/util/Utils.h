#pragma once

#include "quorvent/scripts/Fwd.h"

#include <optional>
#include <string>

namespace util {

// Text helpers of the game.
class Utils {
public:
    Utils() = delete;

    // The value's text ("null" for none), lower-cased.
    static std::string strLower(const quorvent::scripts::ScriptValue& value);
    // True exactly when the text, lower-cased, is "true"; false for none.
    static bool strToBool(const std::optional<std::string>& text);
};

} // namespace util
