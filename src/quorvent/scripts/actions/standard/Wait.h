#pragma once

#include "platform/MainLoop.h"
#include "platform/events/TimerEvent.h"
#include "platform/utils/Timer.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionFloat/FloatFunction.h"

#include <cstdint>
#include <memory>

namespace quorvent::scripts::actions::standard {

// Completes once a delay in milliseconds (index 0) has passed on the platform's timers, never inside its
// execute call. Running it again while it runs starts the wait afresh (it then completes once); stopping
// it while it runs ends it without completion.
class Wait : public Action {
public:
    explicit Wait(platform::MainLoop& loop = platform::MainLoop::instance());

    void setParameter(std::int32_t index, const ScriptValue& value) override;
    // While it runs: the timer is stopped and the action counts as done, but `completed` is not
    // dispatched, so whoever waits for it does not go on.
    void stop() override;
    virtual void onTimerComplete(platform::events::TimerEvent& event);

protected:
    void executeSpecific() override;
    void addNodeData(NodeData& data) const override;

    std::unique_ptr<platform::utils::Timer> m_timer;
    std::shared_ptr<functionFloat::FloatFunction> m_delay;

private:
    // The delay in milliseconds; one that is no time (negative, infinite, NaN) is logged and taken as 0.
    double delay() const;
    void unhook();

    platform::MainLoop& m_loop;
};

} // namespace quorvent::scripts::actions::standard
