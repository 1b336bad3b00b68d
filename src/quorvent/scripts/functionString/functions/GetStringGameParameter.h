#pragma once

#include "quorvent/scripts/GameParameterFunction.h"
#include "quorvent/scripts/functionString/StringFunction.h"

#include <memory>

namespace quorvent::scripts::functionString::functions {

// The text of the configuration entry named by a text function (index 0); null when there is none.
class GetStringGameParameter : public GameParameterFunction<StringFunction> {
public:
    explicit GetStringGameParameter(std::shared_ptr<StringFunction> name = nullptr);

protected:
    ScriptValue specificGetValue() const override;
};

} // namespace quorvent::scripts::functionString::functions
