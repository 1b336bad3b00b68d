#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace platform::system {

// How long a busy machine held a process and its descendants up: between two readings, the time the thread of
// theirs that ran the most waited for a processor (the scheduler's statistics; none where the system keeps none),
// not the longest any thread waited, as a thread of low priority may wait nearly all the time on a busy machine. A
// limit on how long the processes take counts only the rest, so that a busy machine is not taken for processes
// that stopped, nor a process held up for one that spins.
class ProcessorWait {
public:
    // Nanoseconds a thread has run and waited for a processor.
    struct Times {
        std::uint64_t ran = 0;
        std::uint64_t waited = 0;
    };

    explicit ProcessorWait(pid_t root) : m_root(root) {}

    // The time held up since the last reading, at most the time between them; none at the first reading.
    std::chrono::steady_clock::duration read();

private:
    pid_t m_root;
    std::optional<std::chrono::steady_clock::time_point> m_readAt;
    // Each thread's times at the last reading, by thread.
    std::map<pid_t, Times> m_times;
};

} // namespace platform::system
