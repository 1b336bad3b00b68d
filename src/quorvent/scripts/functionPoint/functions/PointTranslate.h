#pragma once

#include "quorvent/scripts/BinaryFunction.h"
#include "quorvent/scripts/functionPoint/PointFunction.h"

namespace quorvent::scripts::functionPoint::functions {

// A new point: the point of input 0 moved by the offset of input 1; neither input changes. Null when an
// input gives no point.
class PointTranslate : public BinaryFunction<PointFunction, PointFunction> {
public:
    PointTranslate();

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionPoint::functions
