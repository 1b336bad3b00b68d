#pragma once

#include "game/scenarioScript/mixed/Fwd.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <cstdint>
#include <memory>

namespace scenarioScript::mixed {

// Whether a mixed value holds a list of points of interest (false for a mini-game or nothing).
class IsAListOfPOI : public quorvent::scripts::functionBool::BoolFunction {
public:
    // Index 0: the mixed value.
    void setParameter(std::int32_t index, const quorvent::scripts::ScriptValue& value) override;

protected:
    quorvent::scripts::ScriptValue specificGetValue() const override;
    void addNodeData(NodeData& data) const override;

private:
    std::shared_ptr<ListOrGameValue> m_mixed;
};

} // namespace scenarioScript::mixed
