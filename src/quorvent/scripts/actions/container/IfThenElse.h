#pragma once

#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::actions::container {

// Runs the then action (index 1) when the condition (index 0) holds, else the else action (index 2), and
// completes when it does; at once when that branch is not set.
class IfThenElse : public Action {
public:
    IfThenElse();

    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // Stops itself and both branches.
    void stop() override;

protected:
    bool startsOthers() const override { return true; }
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<functionBool::BoolFunction> m_condition;
    std::shared_ptr<Action> m_action2;
    std::shared_ptr<Action> m_action1;
};

} // namespace quorvent::scripts::actions::container
