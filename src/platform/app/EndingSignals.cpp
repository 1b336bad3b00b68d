/*
 * Catches three ending signals and passes them to a callback from the main loop. The handler only
 * stores the number; check, run at each frame, picks it up, so the callback runs as ordinary code
 * and not inside a signal handler.
 */
#include "platform/app/EndingSignals.h"

#include <fmt/format.h>

#include <signal.h>
#include <string.h>
#include <utility>

namespace platform::app {

namespace {
constexpr int taken[] = {SIGINT, SIGTERM, SIGHUP};

// The signal caught and not yet handed over; 0 when none.
volatile sig_atomic_t caught = 0;

void onSignal(int signal) {
    // Little else is allowed here: a handler may interrupt the program anywhere, even inside an
    // allocation.
    caught = signal;
}

void handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The next one ends the program as if nobody took it.
    action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND | SA_RESTART;
    for (const int signal : taken) {
        ::sigaction(signal, &action, nullptr);
    }
}
} // namespace

EndingSignals::EndingSignals(MainLoop& loop, std::function<void(int)> ended)
    : m_loop(loop), m_ended(std::move(ended)), m_listener(loop.addEnterFrame([this] { check(); })) {
    // Cleared before the handlers go in, so that a signal left from an earlier object is not
    // reported.
    caught = 0;
    handle(&onSignal);
}

EndingSignals::~EndingSignals() {
    handle(SIG_DFL);
    m_loop.removeEnterFrame(m_listener);
}

std::string EndingSignals::nameOf(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    return abbreviation != nullptr ? fmt::format("SIG{}", abbreviation) : fmt::format("signal {}", signal);
}

void EndingSignals::check() {
    const int signal = caught;
    if (signal != 0) {
        // Cleared before the callback, so a signal arriving during it is kept for the next frame.
        caught = 0;
        m_ended(signal);
    }
}

} // namespace platform::app
