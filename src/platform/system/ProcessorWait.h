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
// that stopped, nor a process held up for one that spins. Their threads also wait for one another: the part of
// that time the rest of the machine explains is told apart, at most the share of the processors they may use that
// other processes took meanwhile, so that a tree whose own threads spin by the dozen is not taken for held up.
class ProcessorWait {
public:
    using Duration = std::chrono::steady_clock::duration;

    // Nanoseconds a thread has run and waited for a processor.
    struct Times {
        std::uint64_t ran = 0;
        std::uint64_t waited = 0;
    };
    // What one reading found: the wait in all, and the part other processes explain.
    struct Held {
        Duration waited{};
        Duration byOthers{};
    };

    explicit ProcessorWait(pid_t root) : m_root(root) {}

    // The time held up since the last reading, at most the time between them; none at the first reading.
    Held read();

private:
    pid_t m_root;
    std::optional<std::chrono::steady_clock::time_point> m_readAt;
    // Each thread's times at the last reading, by thread.
    std::map<pid_t, Times> m_times;
    // The busy time of the processors the tree may use, at the last reading.
    std::optional<std::uint64_t> m_busy;
};

} // namespace platform::system
