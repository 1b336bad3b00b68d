#include "platform/system/ProcessorWait.h"

#include "platform/system/ProcessTree.h"

#include <sched.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

// The processor the thread last ran on: the 37th figure after its name in its stat file; none when it is gone.
std::optional<int> processorOf(pid_t pid, pid_t thread) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(file, line);
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream figures(line.substr(nameEnd + 1));
    std::string figure;
    for (int index = 0; index < 37 && figures >> figure; ++index) {
    }
    int processor = -1;
    if (!figures || std::sscanf(figure.c_str(), "%d", &processor) != 1 || processor < 0 || processor >= CPU_SETSIZE) {
        return std::nullopt;
    }
    return processor;
}

// Nanoseconds each processor has spent running anything, by processor (the system's statistics, counted in clock
// ticks); none where the system does not tell.
std::vector<std::uint64_t> busyByProcessor() {
    std::vector<std::uint64_t> busy;
    const long tick = ::sysconf(_SC_CLK_TCK);
    std::ifstream file("/proc/stat");
    if (tick <= 0 || !file) {
        return busy;
    }
    for (std::string line; std::getline(file, line);) {
        int processor = -1;
        if (std::sscanf(line.c_str(), "cpu%d", &processor) != 1 || processor < 0 || processor >= CPU_SETSIZE) {
            continue;
        }
        // After the name: user, nice, system, idle, waiting for input, interrupts and soft interrupts.
        std::istringstream figures(line.substr(line.find(' ')));
        std::uint64_t user = 0, nice = 0, system = 0, idle = 0, input = 0, interrupts = 0, soft = 0;
        figures >> user >> nice >> system >> idle >> input >> interrupts >> soft;
        busy.resize(std::max(busy.size(), static_cast<std::size_t>(processor) + 1));
        busy[static_cast<std::size_t>(processor)] =
            (user + nice + system + interrupts + soft) * (std::uint64_t{1000000000} / static_cast<std::uint64_t>(tick));
    }
    return busy;
}

// Nanoseconds the processors in `processors` spent running anything between two readings.
std::uint64_t busySince(const std::vector<std::uint64_t>& before, const std::vector<std::uint64_t>& now,
                        const cpu_set_t& processors) {
    std::uint64_t busy = 0;
    for (std::size_t processor = 0; processor < std::min(before.size(), now.size()); ++processor) {
        if (CPU_ISSET(processor, &processors)) {
            busy += now[processor] - std::min(now[processor], before[processor]);
        }
    }
    return busy;
}

} // namespace

ProcessorWait::Held ProcessorWait::read() {
    const auto now = std::chrono::steady_clock::now();
    std::map<pid_t, Times> times;
    Times busiest;
    pid_t busiestProcess = 0;
    // By process: the time its threads ran since the last reading, and the processors they last ran on.
    std::map<pid_t, std::pair<std::uint64_t, cpu_set_t>> processes;
    for (const pid_t pid : processTree(m_root)) {
        auto& [processRan, ranOn] = processes[pid];
        CPU_ZERO(&ranOn);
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
            processRan += since.ran;
            if (const auto processor = since.ran > 0 ? processorOf(pid, thread) : std::nullopt) {
                CPU_SET(*processor, &ranOn);
            }
            if (since.ran > busiest.ran) {
                busiest = since;
                busiestProcess = pid;
            }
        }
    }
    const auto busyBefore = std::exchange(m_busy, busyByProcessor());
    const auto since = std::exchange(m_readAt, now);
    m_times = std::move(times);
    if (!since) {
        return {};
    }
    const Duration waited = std::min<Duration>(now - *since, std::chrono::nanoseconds(busiest.waited));
    if (m_busy.empty() || busyBefore.empty() || busiestProcess == 0) {
        return {waited, waited};
    }
    // The busiest thread waited while others ran on the processors its process ran on: the other threads of its
    // process (a page's workers), and everything else, the tree's other processes (which serve every page) included.
    const auto& [processRan, ranOn] = processes[busiestProcess];
    const std::uint64_t busy = busySince(busyBefore, m_busy, ranOn);
    const auto others = static_cast<double>(busy - std::min(busy, processRan));
    const auto siblings = static_cast<double>(processRan - busiest.ran);
    const double share = others + siblings > 0 ? others / (others + siblings) : 1.0;
    return {waited, std::chrono::duration_cast<Duration>(waited * share)};
}

} // namespace platform::system
