/*
 * Asks the single input for its own toFloat, so the input's class decides how its value becomes a
 * number; without an input the neutral value is given.
 */
#include "quorvent/scripts/functionFloat/functions/ValueToFloat.h"

namespace quorvent::scripts::functionFloat::functions {

ValueToFloat::ValueToFloat() : UnaryFunction("m_value") {}

ScriptValue ValueToFloat::specificGetValue() const {
    const Component* value = requiredInput();
    return value != nullptr ? ScriptValue(value->toFloat()) : neutral();
}

} // namespace quorvent::scripts::functionFloat::functions
