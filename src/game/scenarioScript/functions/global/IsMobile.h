#pragma once

#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <cstdint>

namespace scenarioScript::functions::global {

// Whether the game runs on a mobile device: always true, so a scenario takes its mobile branch.
class IsMobile : public quorvent::scripts::functionBool::BoolFunction {
public:
    // Takes no parameter: any index is a parameter error.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;

protected:
    quorvent::scripts::ScriptValue specificGetValue() const override;
};

} // namespace scenarioScript::functions::global
