#include "platform/GuardedPoster.h"

#include <utility>

namespace platform {

GuardedPoster::GuardedPoster(MainLoop& loop) : m_loop(loop), m_alive(std::make_shared<const bool>(true)) {}

void GuardedPoster::post(MainLoop::Callback callback) {
    m_loop.post(guarded(std::move(callback)));
}

void GuardedPoster::postInGap(MainLoop::Callback callback) {
    m_loop.postInGap(guarded(std::move(callback)));
}

MainLoop::Callback GuardedPoster::guarded(MainLoop::Callback callback) const {
    return [alive = std::weak_ptr<const bool>(m_alive), callback = std::move(callback)] {
        if (!alive.expired()) {
            callback();
        }
    };
}

void GuardedPoster::cancel() {
    m_alive = std::make_shared<const bool>(true);
}

} // namespace platform
