/*
 * Derives all conversions of an integer function from one reading: toInt evaluates the value and
 * wraps it, and the text, number and truth forms build on toInt.
 */
#include "quorvent/scripts/functionInt/IntFunction.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberToString.h"

namespace quorvent::scripts::functionInt {

// For example, 4294967297 (2^32 + 1) reads as 1 and -1.5 as -1.
IntFunction::Operand IntFunction::operandOf(const ScriptValue& value) {
    return platform::ecma::toInt32(value.toNumber());
}

std::string IntFunction::toString() const {
    return platform::ecma::numberToString(toInt());
}

std::int32_t IntFunction::toInt() const {
    return operandOf(getValue());
}

double IntFunction::toFloat() const {
    return toInt();
}

bool IntFunction::toBool() const {
    return toInt() != 0;
}

ScriptValue IntFunction::specificGetValue() const {
    return neutral();
}

} // namespace quorvent::scripts::functionInt
