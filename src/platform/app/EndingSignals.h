#pragma once

#include "platform/MainLoop.h"

#include <functional>
#include <string>

namespace platform::app {

// The signals that ask a program to end (an interrupt from the terminal, a termination, a hang-up), taken while it
// lives: each is handed to `ended` at the next frame, so that the program ends as when its window closes, its
// browsers and their files gone with it. A second such signal ends the program at once, as without it.
class EndingSignals {
public:
    EndingSignals(MainLoop& loop, std::function<void(int)> ended);
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // "SIGTERM" and the like.
    static std::string nameOf(int signal);

private:
    void check();

    MainLoop& m_loop;
    std::function<void(int)> m_ended;
    MainLoop::ListenerId m_listener;
};

} // namespace platform::app
