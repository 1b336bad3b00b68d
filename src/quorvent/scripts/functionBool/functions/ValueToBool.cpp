/*
 * Passes on the input's own toBool, so a number function holding NaN gives true here, whereas
 * BoolFunction::operandOf reads NaN as false.
 */
#include "quorvent/scripts/functionBool/functions/ValueToBool.h"

namespace quorvent::scripts::functionBool::functions {

ValueToBool::ValueToBool() : UnaryFunction("m_value") {}

ScriptValue ValueToBool::specificGetValue() const {
    const Component* value = requiredInput();
    return value != nullptr ? ScriptValue(value->toBool()) : neutral();
}

} // namespace quorvent::scripts::functionBool::functions
