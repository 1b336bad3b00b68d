/*
 * Fetches a configuration entry with readEntry and parses its text. A failed read gives the
 * neutral 0, which differs from the null of an entry without a number.
 */
#include "quorvent/scripts/functionInt/functions/GetIntGameParameter.h"

#include "platform/ecma/NumberParse.h"

#include <cmath>
#include <utility>

namespace quorvent::scripts::functionInt::functions {

GetIntGameParameter::GetIntGameParameter(std::shared_ptr<functionString::StringFunction> name)
    : GameParameterFunction(std::move(name)) {}

ScriptValue GetIntGameParameter::specificGetValue() const {
    std::optional<std::string> entry;
    if (!readEntry(entry)) {
        return neutral();
    }
    // A missing entry becomes NaN here so that it shares the null result with a text that cannot
    // be parsed.
    const double number = entry ? platform::ecma::parseInt(*entry) : std::nan("");
    return std::isnan(number) ? ScriptValue() : ScriptValue(number);
}

} // namespace quorvent::scripts::functionInt::functions
