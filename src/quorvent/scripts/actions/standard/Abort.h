#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::actions::standard {

// Stops another action (index 0) and completes at once.
class Abort : public Action {
public:
    Abort();

    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // A stopped Abort completes.
    void stop() override;

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<Action> m_action;
};

} // namespace quorvent::scripts::actions::standard
