#pragma once

#include "platform/MainLoop.h"
#include "quorvent/scripts/actions/Action.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvent::scripts::actions::container {

// The base of the containers that run an array of children (index 0), in the order the scenario lists
// them. A child is started with the container's continuation added once to its `completed`; a child that
// completes inside its `execute` runs the continuation inside that call.
class ActionsCollection : public Action {
public:
    using Children = std::vector<std::shared_ptr<Action>>;

    ~ActionsCollection() override;

    // Index 0: the children, an array of actions. A null element is left out with an error line.
    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // Stops itself, a pass waiting for its frame, and every child, started or not.
    void stop() override;
    const std::optional<Children>& getActions() const { return m_actions; }

protected:
    bool startsOthers() const override { return true; }
    // The loop runs the passes that loops put off to the next frame.
    explicit ActionsCollection(platform::MainLoop& loop);

    void setChildren(const ScriptValue& value);
    // Whether the children were given; a missing-input line when not.
    bool hasChildren() const { return hasInput(m_actions, "m_actions"); }
    std::int32_t childCount() const { return m_actions ? static_cast<std::int32_t>(m_actions->size()) : 0; }
    // Starts the child at m_currentCount (which moves on) with `continuation` added once to its completion.
    template <class Self>
    void startCurrentChild(Self* self, void (Self::*continuation)()) {
        m_currentAction = (*m_actions)[static_cast<std::size_t>(m_currentCount)];
        m_currentAction->completed.addOnce(self, continuation);
        ++m_currentCount;
        // The child may complete at once and start others that replace m_currentAction.
        const std::shared_ptr<Action> child = m_currentAction;
        child->execute();
    }
    // Starts the child at m_currentCount of a pass of a loop. A pass that ends before the call that began it
    // returns (all its children completed at once) must not start the next one from inside it: see
    // nextPassIsDue.
    template <class Self>
    void startPassChild(Self* self, void (Self::*continuation)()) {
        if (m_currentCount > 0) {
            startCurrentChild(self, continuation);
            return;
        }
        const bool outerPass = m_passUnderWay;
        m_passUnderWay = true;
        startCurrentChild(self, continuation);
        m_passUnderWay = outerPass;
    }
    // Whether a pass that just ended may start the next one at once; when it ended inside the call that
    // began it, the next pass is put off to the next frame (`continuation` then runs) and this is false, so
    // that loops of instant children give control back instead of nesting without end.
    template <class Self>
    bool nextPassIsDue(Self* self, void (Self::*continuation)()) {
        if (!m_passUnderWay) {
            return true;
        }
        cancelNextPass();
        m_nextPass = m_loop.postAt(currentTime(), [this, self, continuation] {
            m_nextPass.reset();
            (self->*continuation)();
        });
        return false;
    }

    void addNodeData(NodeData& data) const override;

    std::int32_t m_currentCount = 0;
    std::shared_ptr<Action> m_currentAction;
    std::optional<Children> m_actions;

private:
    static double currentTime();
    void cancelNextPass();

    platform::MainLoop& m_loop;
    bool m_passUnderWay = false;
    std::optional<platform::MainLoop::TimerId> m_nextPass;
};

} // namespace quorvent::scripts::actions::container
