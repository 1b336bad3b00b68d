/*
 * Drives the timers in the node list, passing each the time step on update, or applying one
 * operation to the whole list through a shared walk.
 */
#include "quorvent/standard/time/TimerSystem.h"

namespace quorvent::standard::time {

using nodes::TimerNode;

TimerSystem::TimerSystem() : ListIteratingSystem(&TimerSystem::updateTimer) {}

void TimerSystem::updateTimer(TimerNode& node, double time) {
    node.timer->advance(time);
}

void TimerSystem::startAll() {
    forEachTimer(&components::Timer::start);
}

void TimerSystem::stopAll() {
    forEachTimer(&components::Timer::stop);
}

void TimerSystem::resetAll() {
    forEachTimer(&components::Timer::reset);
}

void TimerSystem::forEachTimer(void (components::Timer::*operation)()) {
    // With no list the walk starts at null and the body is skipped.
    for (TimerNode* node = nodeList() == nullptr ? nullptr : nodeList()->head(); node != nullptr; node = node->next) {
        (*node->timer.*operation)();
    }
}

} // namespace quorvent::standard::time
