#include "game/util/Utils.h"

#include "platform/ecma/StringCase.h"
#include "quorvent/scripts/ScriptValue.h"

namespace util {

std::string Utils::strLower(const quorvent::scripts::ScriptValue& value) {
    return platform::ecma::toLowerCase(value.toText());
}

bool Utils::strToBool(const std::optional<std::string>& text) {
    return text.has_value() && platform::ecma::toLowerCase(*text) == "true";
}

} // namespace util
