/*
 * Scales one random draw onto the range between two number inputs, where an input that is not set
 * falls back to a fixed bound.
 */
#include "quorvent/scripts/functionFloat/functions/Randomize.h"

#include "platform/Random.h"

namespace quorvent::scripts::functionFloat::functions {

Randomize::Randomize() : BinaryFunction("m_min", "m_max") {}

ScriptValue Randomize::specificGetValue() const {
    const double lower = m_input1 ? operandOf(m_input1->getValue()) : 0;
    const double upper = m_input2 ? operandOf(m_input2->getValue()) : 100;
    // With bounds 10 and 20, a draw of 0.25 gives 10 + 10 * 0.25 = 12.5.
    return lower + (upper - lower) * platform::Random::current().next();
}

} // namespace quorvent::scripts::functionFloat::functions
