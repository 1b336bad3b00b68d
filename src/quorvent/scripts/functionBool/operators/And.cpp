/*
 * Combines two truths with short-circuit reading.
 */
#include "quorvent/scripts/functionBool/operators/And.h"

namespace quorvent::scripts::functionBool::operators {

And::And() : BinaryFunction("m_condition1", "m_condition2") {}

ScriptValue And::specificGetValue() const {
    const auto first = readInput1();
    // A missing first input counts as false and likewise leaves input 2 unread.
    if (!first || !operandOf(*first)) {
        return false;
    }
    const auto second = readInput2();
    return second && operandOf(*second);
}

} // namespace quorvent::scripts::functionBool::operators
