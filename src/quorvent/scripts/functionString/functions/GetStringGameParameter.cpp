/*
 * Returns a configuration entry's text without parsing it. A failed read gives the neutral empty
 * text, which a caller can tell from the null of an absent entry.
 */
#include "quorvent/scripts/functionString/functions/GetStringGameParameter.h"

#include <utility>

namespace quorvent::scripts::functionString::functions {

GetStringGameParameter::GetStringGameParameter(std::shared_ptr<StringFunction> name)
    : GameParameterFunction(std::move(name)) {}

ScriptValue GetStringGameParameter::specificGetValue() const {
    std::optional<std::string> entry;
    if (!readEntry(entry)) {
        return neutral();
    }
    return entry;
}

} // namespace quorvent::scripts::functionString::functions
