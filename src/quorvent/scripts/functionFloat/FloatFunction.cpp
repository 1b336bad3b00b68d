/*
 * Derives the text, integer and truth forms of a number from toFloat, which reads the current
 * value.
 */
#include "quorvent/scripts/functionFloat/FloatFunction.h"

#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberToString.h"

#include <cmath>

namespace quorvent::scripts::functionFloat {

FloatFunction::Operand FloatFunction::operandOf(const ScriptValue& value) {
    return value.toNumber();
}

std::string FloatFunction::toString() const {
    return platform::ecma::numberToString(toFloat());
}

std::int32_t FloatFunction::toInt() const {
    // Flooring comes before the wrap, so -1.5 gives -2 and not -1; 2147483648 wraps to
    // -2147483648.
    return platform::ecma::toInt32(std::floor(toFloat()));
}

double FloatFunction::toFloat() const {
    return operandOf(getValue());
}

bool FloatFunction::toBool() const {
    // Both 0 and -0 give false.
    return toFloat() != 0;
}

ScriptValue FloatFunction::specificGetValue() const {
    return neutral();
}

} // namespace quorvent::scripts::functionFloat
