/*
 * Reads a named configuration entry and converts it to a truth.
 */
#include "quorvent/scripts/functionBool/functions/GetBoolGameParameter.h"

#include "quorvent/standard/file/configuration/ParamValue.h"

#include <utility>

namespace quorvent::scripts::functionBool::functions {

GetBoolGameParameter::GetBoolGameParameter(std::shared_ptr<functionString::StringFunction> name)
    : GameParameterFunction(std::move(name)) {}

ScriptValue GetBoolGameParameter::specificGetValue() const {
    std::optional<std::string> entry;
    // A failed read gives the neutral false; otherwise the entry goes on to the conversion, which
    // also handles an absent one.
    if (!readEntry(entry)) {
        return neutral();
    }
    return standard::file::configuration::ParamValue::toBool(entry);
}

} // namespace quorvent::scripts::functionBool::functions
