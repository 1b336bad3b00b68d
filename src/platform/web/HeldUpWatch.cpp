/*
 * Measures how long processes were held up on a thread of its own, and adds each reading that
 * still counts to a total that callers take and clear. Callers and the thread share one state:
 * `mutex` guards the flags and the total, while `reading` keeps two readings from overlapping. A
 * reading takes `reading` first and `mutex` within it, for short spells. Switching the watch wakes
 * the thread, which otherwise sleeps until a reading is due.
 */
#include "platform/web/HeldUpWatch.h"

#include "platform/web/LifeThread.h"

#include <utility>

namespace platform::web {

HeldUpWatch::HeldUpWatch(pid_t root, Duration every)
    : m_shared(std::make_shared<Shared>(root)),
      m_reader([shared = m_shared, every](const std::stop_token& stopping) { serve(stopping, *shared, every); }) {}

HeldUpWatch::~HeldUpWatch() {
    // The thread's function holds its own reference to the shared state, so a reading under way
    // can end after this object is gone.
    LifeThread::instance().join(std::move(m_reader));
}

void HeldUpWatch::watch(bool on) {
    std::lock_guard lock(m_shared->mutex);
    if (on == m_shared->watching) {
        return;
    }
    m_shared->watching = on;
    m_shared->afresh = on;
    m_shared->found = {};
    m_shared->readAt.reset();
    m_shared->changed.notify_all();
}

HeldUpWatch::Held HeldUpWatch::take() {
    std::lock_guard lock(m_shared->mutex);
    return std::exchange(m_shared->found, {});
}

HeldUpWatch::Held HeldUpWatch::takeFresh(Duration fresh) {
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->watching || (m_shared->readAt && std::chrono::steady_clock::now() - *m_shared->readAt < fresh)) {
            return std::exchange(m_shared->found, {});
        }
    }
    readOnce(*m_shared);
    return take();
}

void HeldUpWatch::readOnce(Shared& shared) {
    std::lock_guard reading(shared.reading);
    bool afresh = false;
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.watching) {
            return;
        }
        afresh = std::exchange(shared.afresh, false);
    }
    if (afresh) {
        shared.waits = system::ProcessorWait(shared.root);
    }
    // The first reading of a fresh watch finds nothing: it is where the next one counts from.
    const Held held = shared.waits.read();
    std::lock_guard lock(shared.mutex);
    // If watch() was called during the reading, the watch is off or `afresh` is set again: what
    // was measured belongs to the earlier watch and is dropped.
    if (shared.watching && !shared.afresh) {
        shared.found += held;
    }
    shared.readAt = std::chrono::steady_clock::now();
}

void HeldUpWatch::serve(const std::stop_token& stopping, Shared& shared, Duration every) {
    while (!stopping.stop_requested()) {
        {
            std::unique_lock lock(shared.mutex);
            if (!shared.watching) {
                shared.changed.wait(lock, stopping, [&] { return shared.watching; });
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            // With `every` at 2 s and the last reading at 10 s, the next is due at 12 s; a fresh
            // watch is due at once.
            const auto due = shared.afresh || !shared.readAt ? now : *shared.readAt + every;
            shared.changed.wait_until(lock, stopping, due, [&] { return !shared.watching || shared.afresh; });
            if (stopping.stop_requested() || !shared.watching ||
                (!shared.afresh && std::chrono::steady_clock::now() < due)) {
                continue;
            }
        }
        readOnce(shared);
    }
}

} // namespace platform::web
