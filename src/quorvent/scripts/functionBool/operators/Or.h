#pragma once

#include "quorvent/scripts/BinaryFunction.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

namespace quorvent::scripts::functionBool::operators {

// Truth 1 or truth 2; input 2 is read only when truth 1 is false. A missing input gives false.
class Or : public BinaryFunction<BoolFunction, BoolFunction> {
public:
    Or();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionBool::operators
