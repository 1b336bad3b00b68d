#pragma once

#include "quorvent/scripts/actions/Action.h"

#include <memory>

namespace quorvent::scripts::actions::container {

// Runs the action it refers to and completes when that does. It takes no parameter: the reference is set
// only by code (setAction). Without one it completes at once, after a missing-input line.
class ActionReference : public Action {
public:
    ActionReference();

    virtual void setAction(std::shared_ptr<Action> action);
    // Stops itself and the referenced action.
    void stop() override;

protected:
    bool startsOthers() const override { return true; }
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<Action> m_action;
};

} // namespace quorvent::scripts::actions::container
