#pragma once

#include "quorvent/scripts/actions/container/ActionsCollection.h"
#include "quorvent/scripts/functionBool/BoolFunction.h"

#include <memory>

namespace quorvent::scripts::actions::container {

// Runs passes over the children while a condition (index 0) holds; the children are index 1. The
// condition is read before the first pass and after every whole pass, never between two children. A pass
// whose children all complete at once is followed by the next on the next frame of the loop.
class DoWhile : public ActionsCollection {
public:
    explicit DoWhile(platform::MainLoop& loop = platform::MainLoop::instance());

    void setParameter(std::int32_t index, const ScriptValue& value) override;
    virtual void nextAction();

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::shared_ptr<functionBool::BoolFunction> m_condition;

private:
    // A missing condition counts as false.
    bool conditionHolds() const;
};

} // namespace quorvent::scripts::actions::container
