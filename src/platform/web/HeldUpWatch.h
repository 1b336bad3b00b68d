#pragma once

#include "platform/system/ProcessorWait.h"

#include <sys/types.h>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace platform::web {

// How long a busy machine holds a browser's processes up, read every `every` on a thread of its own while it is
// watched: a reading looks at every process of the system, which can take tens of milliseconds on a busy machine,
// and must not lengthen a frame. Only a reading asked for at once (a limit found reached) waits for one.
class HeldUpWatch {
public:
    using Held = system::ProcessorWait::Held;
    using Duration = std::chrono::steady_clock::duration;

    HeldUpWatch(pid_t root, Duration every);
    ~HeldUpWatch();
    HeldUpWatch(const HeldUpWatch&) = delete;
    HeldUpWatch& operator=(const HeldUpWatch&) = delete;

    // Readings start afresh (nothing before counts) or stop.
    void watch(bool on);
    // What readings found since the last take.
    Held take();
    // The same, with a reading first unless the last is younger than `fresh`; waits for it.
    Held takeFresh(Duration fresh);

private:
    struct Shared {
        explicit Shared(pid_t root) : root(root), waits(root) {}
        const pid_t root;
        // Over the state below; held only briefly.
        std::mutex mutex;
        std::condition_variable_any changed;
        bool watching = false;
        // Whether the next reading starts afresh.
        bool afresh = false;
        Held found{};
        std::optional<std::chrono::steady_clock::time_point> readAt;
        // Over the readings, which may take long.
        std::mutex reading;
        system::ProcessorWait waits;
    };

    // A reading, outside `mutex`.
    static void readOnce(Shared& shared);
    static void serve(const std::stop_token& stopping, Shared& shared, Duration every);

    std::shared_ptr<Shared> m_shared;
    std::jthread m_reader;
};

} // namespace platform::web
