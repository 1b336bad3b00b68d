#pragma once

#include "quorvent/scripts/actions/standard/ChangeValue.h"
#include "quorvent/scripts/functionPoint/PointFunction.h"
#include "quorvent/scripts/functionPoint/PointValue.h"

namespace quorvent::scripts::actions::standard {

// Copies the point of a point function into a point variable; a value that is no point changes nothing.
class ChangePointValue : public ChangeValue<functionPoint::PointValue, functionPoint::PointFunction> {
public:
    ChangePointValue();

protected:
    void assign(functionPoint::PointValue& target, const ScriptValue& value) const override;
};

} // namespace quorvent::scripts::actions::standard
