#pragma once

#include "platform/MainLoop.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Runs frames of `loop` until `done()` holds; false when it still does not after `limit` of real time. The
// limit only keeps a broken test from hanging; it is no speed goal.
inline bool runUntil(platform::MainLoop& loop, const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        loop.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Runs `count` frames of `loop`, giving the other side of a socket time to act between them.
inline void runFrames(platform::MainLoop& loop, int count) {
    for (int frame = 0; frame < count; ++frame) {
        loop.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace testsupport
