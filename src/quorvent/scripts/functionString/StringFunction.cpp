/*
 * Evaluates the function anew for each conversion and passes its text, which may be null, to the
 * matching ParamValue reading.
 */
#include "quorvent/scripts/functionString/StringFunction.h"

#include "quorvent/standard/file/configuration/ParamValue.h"

namespace quorvent::scripts::functionString {

using standard::file::configuration::ParamValue;

std::string StringFunction::toString() const {
    // This uses toText instead of operandOf because the result must be a plain string even for a
    // null value.
    return getValue().toText();
}

std::int32_t StringFunction::toInt() const {
    return ParamValue::toInt(operandOf(getValue())).value_or(0);
}

double StringFunction::toFloat() const {
    return ParamValue::toFloat(operandOf(getValue()));
}

bool StringFunction::toBool() const {
    return ParamValue::toBool(operandOf(getValue()));
}

ScriptValue StringFunction::specificGetValue() const {
    return neutral();
}

} // namespace quorvent::scripts::functionString
