/*
 * Adds up time steps while active and, once the sum passes the interval, calls the stored function
 * and takes one interval off the sum.
 */
#include "quorvent/standard/time/components/Timer.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::standard::time::components {

using monitoring::Criticality;
using monitoring::Monitoring;

Timer::Timer(double interval, Function function, bool active) : interval(interval), m_active(active) {
    changeFunc(std::move(function));
}

void Timer::changeFunc(Function function) {
    timerFunc = std::move(function);
    if (!timerFunc) {
        Monitoring::log(Criticality::warning, "Timer function is null", "sync");
    }
}

void Timer::advance(double time) {
    if (!m_active) {
        return;
    }
    m_elapsedTime += time;
    // Strictly greater: with interval 2 and steps of 1, the third step fires (3 > 2) and reloop
    // leaves 1.
    if (m_elapsedTime > interval) {
        if (timerFunc) {
            // A copy: the function may replace itself through changeFunc while it runs.
            const Function function = timerFunc;
            function();
        }
        reloop();
    }
}

} // namespace quorvent::standard::time::components
