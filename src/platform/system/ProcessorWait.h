#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

namespace platform::system {

// How long a busy machine held a process and its descendants up: between two readings, the longest time any one
// of their threads waited for a processor (the scheduler's statistics; none where the system keeps none). A limit
// on how long the processes take counts only the rest, so that a busy machine is not taken for processes that
// stopped, nor a process held up for one that spins.
class ProcessorWait {
public:
    explicit ProcessorWait(pid_t root) : m_root(root) {}

    // The time held up since the last reading, at most the time between them; none at the first reading.
    std::chrono::steady_clock::duration read();

private:
    pid_t m_root;
    std::optional<std::chrono::steady_clock::time_point> m_readAt;
    // How long each thread had waited at the last reading, by thread.
    std::map<pid_t, std::uint64_t> m_waited;
};

} // namespace platform::system
