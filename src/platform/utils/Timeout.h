#pragma once

#include "platform/MainLoop.h"

#include <functional>

namespace platform::utils {

// Runs closure once, `delay` milliseconds of the platform clock from now, in a gap between frames of the
// loop; timeouts due together run in the order they were set. A delay that is negative or not a number
// counts as 0.
MainLoop::TimerId setTimeout(std::function<void()> closure, double delay, MainLoop& loop = MainLoop::instance());
// A timeout that has not run yet never will; unknown or spent ids are ignored.
void clearTimeout(MainLoop::TimerId id, MainLoop& loop = MainLoop::instance());

} // namespace platform::utils
