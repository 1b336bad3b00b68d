/*
 * Negates one truth input, which may be given at construction.
 */
#include "quorvent/scripts/functionBool/operators/Not.h"

#include <utility>

namespace quorvent::scripts::functionBool::operators {

Not::Not(std::shared_ptr<BoolFunction> condition) : UnaryFunction("m_condition1") {
    m_input = std::move(condition);
}

ScriptValue Not::specificGetValue() const {
    const auto value = inputValue();
    // A missing input is not negated: it gives false, not true.
    return value ? ScriptValue(!operandOf(*value)) : neutral();
}

} // namespace quorvent::scripts::functionBool::operators
