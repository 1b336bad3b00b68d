#pragma once

#include "quorvent/scripts/GameParameterFunction.h"
#include "quorvent/scripts/functionPoint/PointFunction.h"

#include <memory>

namespace quorvent::scripts::functionPoint::functions {

// A new point from the configuration entry "x;y" named by a text function (index 0); null when the entry
// is missing or holds no ";".
class GetPointGameParameter : public GameParameterFunction<PointFunction> {
public:
    explicit GetPointGameParameter(std::shared_ptr<functionString::StringFunction> name = nullptr);

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionPoint::functions
