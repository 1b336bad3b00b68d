#pragma once

#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/standard/time/nodes/TimerNode.h"

namespace quorvent::standard::time {

// Advances every timer by the engine update's time step, so timers stand still while the system is
// paused or not in the engine.
class TimerSystem : public core::system::ListIteratingSystem<nodes::TimerNode> {
public:
    TimerSystem();

    // On every timer of the engine, head to tail; nothing outside an engine.
    void startAll();
    void stopAll();
    void resetAll();

private:
    void updateTimer(nodes::TimerNode& node, double time);
    void forEachTimer(void (components::Timer::*operation)());
};

} // namespace quorvent::standard::time
