/*
 * Asks the single input for its own toInt, so the input's class decides the conversion; without an
 * input the neutral 0 is given.
 */
#include "quorvent/scripts/functionInt/functions/ValueToInt.h"

namespace quorvent::scripts::functionInt::functions {

ValueToInt::ValueToInt() : UnaryFunction("m_value") {}

ScriptValue ValueToInt::specificGetValue() const {
    const Component* value = requiredInput();
    return value != nullptr ? ScriptValue(value->toInt()) : neutral();
}

} // namespace quorvent::scripts::functionInt::functions
