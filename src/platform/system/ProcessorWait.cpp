#include "platform/system/ProcessorWait.h"

#include "platform/system/ProcessStat.h"

#include <dirent.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace platform::system {

namespace {

// The numeric entries of a folder of /proc: processes, or a process's threads.
std::vector<pid_t> idsIn(const std::string& folder) {
    std::vector<pid_t> ids;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return ids;
    }
    while (const dirent* entry = ::readdir(directory)) {
        char* end = nullptr;
        const long id = std::strtol(entry->d_name, &end, 10);
        if (id > 0 && *end == '\0') {
            ids.push_back(static_cast<pid_t>(id));
        }
    }
    ::closedir(directory);
    return ids;
}

// The parent of the process; 0 when it is gone.
pid_t parentOf(pid_t pid) {
    const auto stat = processStat(pid);
    char state = 0;
    long parent = 0;
    return stat && std::sscanf(stat->c_str(), " %c %ld", &state, &parent) == 2 ? static_cast<pid_t>(parent) : 0;
}

// The process and every process under it.
std::vector<pid_t> treeOf(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const pid_t pid : idsIn("/proc")) {
        children.emplace(parentOf(pid), pid);
    }
    std::vector<pid_t> tree{root};
    for (std::size_t next = 0; next < tree.size(); ++next) {
        const auto [first, last] = children.equal_range(tree[next]);
        for (auto child = first; child != last; ++child) {
            tree.push_back(child->second);
        }
    }
    return tree;
}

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
    for (const pid_t pid : treeOf(m_root)) {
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
