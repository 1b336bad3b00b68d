#include "platform/utils/Timeout.h"

#include "platform/Clock.h"

#include <cmath>

namespace platform::utils {

MainLoop::TimerId setTimeout(std::function<void()> closure, double delay, MainLoop& loop) {
    const double wait = std::isfinite(delay) && delay > 0 ? delay : 0;
    return loop.postAt(Clock::current().getTimer() + wait, std::move(closure));
}

void clearTimeout(MainLoop::TimerId id, MainLoop& loop) {
    loop.cancel(id);
}

} // namespace platform::utils
