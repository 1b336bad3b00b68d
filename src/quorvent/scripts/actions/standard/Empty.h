#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <cstdint>

namespace quorvent::scripts::actions::standard {

// Does nothing and completes at once. It takes no parameter.
class Empty : public Action {
public:
    Empty();

    void setParameter(std::int32_t index, const ScriptValue& value) override;

protected:
    void executeSpecific() override;
};

} // namespace quorvent::scripts::actions::standard
