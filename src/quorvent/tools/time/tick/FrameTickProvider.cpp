/*
 * Joins the main loop while playing and turns clock milliseconds into scaled seconds, which it
 * dispatches to its listeners on each frame.
 */
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include "platform/Clock.h"

#include <utility>

namespace quorvent::tools::time::tick {

FrameTickProvider::FrameTickProvider(platform::MainLoop& loop) : m_refObj(loop) {}

FrameTickProvider::~FrameTickProvider() {
    stop();
}

void FrameTickProvider::start() {
    // A second start would add another enter-frame listener and lose the id of the first.
    if (m_playing) {
        return;
    }
    m_enterFrame = m_refObj.addEnterFrame([this] { onUpdate(); });
    // Restarts the measure, so time spent stopped is not in the first tick.
    m_lastTime = platform::Clock::current().getTimer();
    m_playing = true;
}

void FrameTickProvider::stop() {
    if (!m_playing) {
        return;
    }
    m_refObj.removeEnterFrame(m_enterFrame);
    m_playing = false;
}

void FrameTickProvider::add(TickListener listener) {
    m_updateSignal.add(std::move(listener));
}

void FrameTickProvider::remove(const TickListener& listener) {
    m_updateSignal.remove(listener);
}

double FrameTickProvider::set_timeSpeed(double value) {
    // Written so that NaN fails the test too.
    m_timeSpeed = value > 0 ? value : 1;
    return m_timeSpeed;
}

void FrameTickProvider::onUpdate() {
    const double now = platform::Clock::current().getTimer();
    double elapsed = (now - m_lastTime) / 1000;
    m_lastTime = now;
    // The negated test also catches NaN; at speed 2 the 0.001 goes out as 0.002.
    if (!(elapsed > 0)) {
        elapsed = 0.001;
    }
    m_updateSignal.dispatch(m_timeSpeed * elapsed);
}

} // namespace quorvent::tools::time::tick
