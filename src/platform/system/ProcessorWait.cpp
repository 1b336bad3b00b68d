#include "platform/system/ProcessorWait.h"

#include "platform/system/ProcessTree.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace platform::system {

namespace {

// Nanoseconds the thread has run and waited for a processor: the first two figures of its schedstat.
std::optional<ProcessorWait::Times> timesOf(pid_t pid, pid_t thread) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/schedstat");
    ProcessorWait::Times times;
    if (!(file >> times.ran >> times.waited)) {
        return std::nullopt;
    }
    return times;
}

} // namespace

std::chrono::steady_clock::duration ProcessorWait::read() {
    const auto now = std::chrono::steady_clock::now();
    std::map<pid_t, Times> times;
    Times busiest;
    for (const pid_t pid : processTree(m_root)) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const pid_t thread : idsIn(tasks)) {
            const auto sums = timesOf(pid, thread);
            if (!sums) {
                continue;
            }
            times[thread] = *sums;
            // A thread born since the last reading ran and waited all it did since then.
            const auto before = m_times.find(thread);
            const Times earlier = before == m_times.end() ? Times{} : before->second;
            const Times since{sums->ran - std::min(earlier.ran, sums->ran),
                              sums->waited - std::min(earlier.waited, sums->waited)};
            if (since.ran > busiest.ran) {
                busiest = since;
            }
        }
    }
    const auto since = m_readAt;
    m_readAt = now;
    m_times = std::move(times);
    if (!since) {
        return {};
    }
    return std::min<std::chrono::steady_clock::duration>(now - *since, std::chrono::nanoseconds(busiest.waited));
}

} // namespace platform::system
