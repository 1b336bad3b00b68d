/*
 * Derives the text and number forms of a truth from toBool, which reads getValue, so the
 * conversions agree on what counts as true.
 */
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace quorvent::scripts::functionBool {

std::string BoolFunction::toString() const {
    return toBool() ? "true" : "false";
}

std::int32_t BoolFunction::toInt() const {
    return toBool() ? 1 : 0;
}

double BoolFunction::toFloat() const {
    return toBool() ? 1 : 0;
}

bool BoolFunction::toBool() const {
    return operandOf(getValue());
}

ScriptValue BoolFunction::specificGetValue() const {
    return true;
}

} // namespace quorvent::scripts::functionBool
