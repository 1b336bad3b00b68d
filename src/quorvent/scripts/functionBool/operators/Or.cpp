/*
 * Combines two truths with short-circuit reading.
 */
#include "quorvent/scripts/functionBool/operators/Or.h"

namespace quorvent::scripts::functionBool::operators {

Or::Or() : BinaryFunction("m_condition1", "m_condition2") {}

ScriptValue Or::specificGetValue() const {
    const auto first = readInput1();
    // A missing first input ends the evaluation with false, even if input 2 would be true.
    if (!first) {
        return neutral();
    }
    if (operandOf(*first)) {
        return true;
    }
    const auto second = readInput2();
    return second && operandOf(*second);
}

} // namespace quorvent::scripts::functionBool::operators
