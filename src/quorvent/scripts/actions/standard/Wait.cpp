/*
 * Runs a one-shot timer whose completion event dispatches `completed`. The timer is made on the
 * first timed run and reused after that. Its listener is hooked up only while a wait is under way:
 * firing, stopping and running again each unhook it.
 */
#include "quorvent/scripts/actions/standard/Wait.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>

namespace quorvent::scripts::actions::standard {

using platform::events::TimerEvent;

Wait::Wait(platform::MainLoop& loop) : Action("Wait"), m_loop(loop) {}

void Wait::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_delay = value.objectAs<functionFloat::FloatFunction>();
    } else {
        parametersError(index, value);
    }
}

void Wait::stop() {
    Action::stop();
    // With no timer running there is no wait to end, so only the base stop takes effect.
    if (m_timer && m_timer->running()) {
        unhook();
        m_timer->reset();
        onComplete();
    }
}

void Wait::onTimerComplete(TimerEvent&) {
    // Unhooked before the dispatch, since a listener may run this action again at once, and a
    // later unhook would remove the new run's listener.
    unhook();
    completed.dispatch();
}

void Wait::executeSpecific() {
    // Without a delay function no timer starts, and the action completes inside this call.
    if (!hasInput(m_delay, "m_delay")) {
        completed.dispatch();
        return;
    }
    const double milliseconds = delay();
    if (m_timer) {
        // A run under way is dropped: its timer never fires for it.
        unhook();
        m_timer->reset();
        m_timer->setDelay(milliseconds);
    } else {
        m_timer = std::make_unique<platform::utils::Timer>(milliseconds, 1, m_loop);
    }
    m_timer->addEventListener(TimerEvent::TIMER_COMPLETE, {this, &Wait::onTimerComplete});
    m_timer->start();
}

double Wait::delay() const {
    const double milliseconds = m_delay->getValue().toNumber();
    // A delay of 250 or 0 is returned as it is; -5 fails the second test, NaN the first.
    if (std::isfinite(milliseconds) && milliseconds >= 0) {
        return milliseconds;
    }
    monitoring::Monitoring::log(monitoring::Criticality::warning,
                                platform::ecma::formatText("Script action {} cannot wait {} ms, so it waits 0 ms",
                                                           platform::ecma::inQuotes(getLogName()), milliseconds),
                                "script", "", "");
    return 0;
}

void Wait::unhook() {
    // The pair must match the one given to addEventListener, or the listener would stay hooked up.
    m_timer->removeEventListener(TimerEvent::TIMER_COMPLETE, {this, &Wait::onTimerComplete});
}

void Wait::addNodeData(NodeData& data) const {
    Action::addNodeData(data);
    putField(data, "m_delay", m_delay);
    // True from the first timed run on, as the timer is kept after it ends.
    if (m_timer) {
        putField(data, "m_timer", "[object Timer]");
    }
}

} // namespace quorvent::scripts::actions::standard
