#include "platform/utils/Timer.h"

#include "platform/Clock.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/WatchedPtr.h"

#include <cmath>

namespace platform::utils {

namespace {
bool validDelay(double delay) {
    return std::isfinite(delay) && delay >= 0;
}
double now() {
    return Clock::current().getTimer();
}
} // namespace

Timer::Timer(double delay, std::int32_t repeatCount, MainLoop& loop)
    : m_loop(loop), m_delay(validDelay(delay) ? delay : 0), m_repeatCount(repeatCount) {}

Timer::~Timer() {
    cancelPending();
}

bool Timer::setDelay(double delay) {
    if (!validDelay(delay)) {
        return false;
    }
    m_delay = delay;
    if (m_running) {
        cancelPending();
        schedule(now() + m_delay);
    }
    return true;
}

void Timer::setRepeatCount(std::int32_t count) {
    m_repeatCount = count;
    if (m_running && count > 0 && m_currentCount >= count) {
        stop();
    }
}

void Timer::start() {
    if (m_running) {
        return;
    }
    m_running = true;
    schedule(now() + m_delay);
}

void Timer::stop() {
    m_running = false;
    cancelPending();
}

void Timer::reset() {
    stop();
    m_currentCount = 0;
}

void Timer::schedule(double due) {
    m_pending = m_loop.postAt(due, [this, due] { tick(due); });
}

void Timer::cancelPending() {
    if (m_pending) {
        m_loop.cancel(*m_pending);
        m_pending.reset();
    }
}

void Timer::tick(double due) {
    m_pending.reset();
    ++m_currentCount;
    const events::WatchedPtr<Timer> self(this);
    events::TimerEvent timer(events::TimerEvent::TIMER);
    dispatchEvent(timer);
    // A listener may have destroyed, stopped or restarted the timer.
    if (self.get() == nullptr || !m_running || m_pending) {
        return;
    }
    if (m_repeatCount > 0 && m_currentCount >= m_repeatCount) {
        m_running = false;
        events::TimerEvent complete(events::TimerEvent::TIMER_COMPLETE);
        dispatchEvent(complete);
        return;
    }
    const double current = now();
    const double next = due + m_delay;
    schedule(next > current ? next : current + m_delay);
}

} // namespace platform::utils
