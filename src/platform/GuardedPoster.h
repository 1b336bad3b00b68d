#pragma once

#include "platform/MainLoop.h"

#include <memory>

namespace platform {

// Posts callbacks to a loop on behalf of one owner. Those still waiting when the owner drops its poster, or
// calls cancel(), are skipped: a callback never reaches an object that is gone or a request it replaced.
class GuardedPoster {
public:
    explicit GuardedPoster(MainLoop& loop = MainLoop::instance());
    GuardedPoster(const GuardedPoster&) = delete;
    GuardedPoster& operator=(const GuardedPoster&) = delete;

    void post(MainLoop::Callback callback);
    // As MainLoop::postInGap.
    void postInGap(MainLoop::Callback callback);
    // Skips every callback posted so far.
    void cancel();

private:
    MainLoop::Callback guarded(MainLoop::Callback callback) const;

    MainLoop& m_loop;
    std::shared_ptr<const bool> m_alive;
};

} // namespace platform
