#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace platform::system {

// How long a busy machine held a process and its descendants up: between two readings, the time the thread of
// theirs that ran the most waited for a processor (the scheduler's statistics; none where the system keeps none),
// not the longest any thread waited, as a thread of low priority may wait nearly all the time on a busy machine. A
// limit on how long the processes take counts only the rest, so that a busy machine is not taken for processes
// that stopped, nor a process held up for one that spins. That thread also waits for the other threads of its own
// process: of its wait, the part everything else explains is told apart, in the ratio of the processor time the rest
// took beside those threads on the processors they ran on, so that a process whose own threads spin by the dozen (a
// page's workers) is not taken for held up by a busy machine.
class ProcessorWait {
public:
    using Duration = std::chrono::steady_clock::duration;

    // Nanoseconds a thread has run and waited for a processor.
    struct Times {
        std::uint64_t ran = 0;
        std::uint64_t waited = 0;
    };
    // What readings found: the wait in all, and the part of it other processes explain.
    struct Held {
        Duration waited{};
        Duration byOthers{};

        Held& operator+=(const Held& more) {
            waited += more.waited;
            byOthers += more.byOthers;
            return *this;
        }
    };

    explicit ProcessorWait(pid_t root) : m_root(root) {}

    // The time held up since the last reading, at most the time between them; none at the first reading.
    Held read();

private:
    pid_t m_root;
    std::optional<std::chrono::steady_clock::time_point> m_readAt;
    // Each thread's times at the last reading, by thread.
    std::map<pid_t, Times> m_times;
    // Nanoseconds each processor had been busy at the last reading, where the system tells.
    std::vector<std::uint64_t> m_busy;
};

} // namespace platform::system
