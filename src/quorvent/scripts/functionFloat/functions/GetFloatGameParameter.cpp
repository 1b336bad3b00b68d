/*
 * Reads a named configuration entry and converts it to a number.
 */
#include "quorvent/scripts/functionFloat/functions/GetFloatGameParameter.h"

#include "quorvent/standard/file/configuration/ParamValue.h"

namespace quorvent::scripts::functionFloat::functions {

ScriptValue GetFloatGameParameter::specificGetValue() const {
    std::optional<std::string> entry;
    // A failed read gives 0, which differs from the NaN of a missing entry.
    if (!readEntry(entry)) {
        return neutral();
    }
    return standard::file::configuration::ParamValue::toFloat(entry);
}

} // namespace quorvent::scripts::functionFloat::functions
