#pragma once

#include "quorvent/scripts/BinaryFunction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Truth 1 and truth 2; input 2 is read only when truth 1 is true.
class And : public BinaryFunction<BoolFunction, BoolFunction> {
public:
    And();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionBool::operators
