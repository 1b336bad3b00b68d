#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform::web {

// The threads that run a page's workers and worklets beside its document: once one wants a processor (runs or waits
// to run) more than half the time between two looks, it is put at the lowest priority for the rest of its life, so that
// a page's endless work in them takes only the processor time nothing else wants. The game's frames, the page's own
// document and the other pages go first; a worker computing on a machine with time to spare runs as fast as before.
// Those threads are told by the names the browser gives them, which no page chooses.
class PageWorkers {
public:
    using Clock = std::chrono::steady_clock;

    // Looks at the threads of the page's processes; the first look only reads them.
    void look(const std::vector<pid_t>& processes, Clock::time_point now);
    void forget();

private:
    std::optional<Clock::time_point> m_lookedAt;
    // The time each worker thread not yet lowered had run or waited to run at the last look, in nanoseconds.
    std::map<pid_t, std::uint64_t> m_wanted;
    std::set<pid_t> m_lowered;
};

} // namespace platform::web
