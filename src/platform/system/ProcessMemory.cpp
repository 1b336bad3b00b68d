#include "platform/system/ProcessMemory.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

namespace {

// The figures (in kB) of the fields named in `/proc/<pid>/<file>`, whose lines read "<name>: <figure> kB"; none
// when the file cannot be read.
std::optional<std::map<std::string, std::size_t>> kilobytesIn(pid_t pid, const char* file,
                                                              std::initializer_list<std::string_view> names) {
    std::ifstream lines("/proc/" + std::to_string(pid) + "/" + file);
    if (!lines) {
        return std::nullopt;
    }
    std::map<std::string, std::size_t> figures;
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, colon);
        for (const std::string_view wanted : names) {
            if (name == wanted) {
                figures[name] = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
            }
        }
    }
    return figures;
}

std::size_t sumOf(const std::map<std::string, std::size_t>& figures) {
    std::size_t sum = 0;
    for (const auto& [name, figure] : figures) {
        sum += figure;
    }
    return sum * 1024;
}

// The process's resident anonymous and shared memory; 0 when it is gone.
std::size_t residentOf(pid_t pid) {
    const auto figures = kilobytesIn(pid, "status", {"RssAnon", "RssShmem"});
    return figures ? sumOf(*figures) : 0;
}

// Its proportional share of them; the whole proportional size where the system does not split it up.
std::size_t proportionalOf(pid_t pid) {
    const auto figures = kilobytesIn(pid, "smaps_rollup", {"Pss", "Pss_Anon", "Pss_Shmem"});
    if (!figures || !figures->contains("Pss")) {
        return residentOf(pid);
    }
    if (figures->contains("Pss_Anon")) {
        return (figures->at("Pss_Anon") + (figures->contains("Pss_Shmem") ? figures->at("Pss_Shmem") : 0)) * 1024;
    }
    return figures->at("Pss") * 1024;
}

} // namespace

std::size_t processMemory(const std::vector<pid_t>& processes, std::size_t enough) {
    std::size_t resident = 0;
    for (const pid_t pid : processes) {
        resident += residentOf(pid);
    }
    if (resident <= enough) {
        return resident;
    }
    std::size_t proportional = 0;
    for (const pid_t pid : processes) {
        proportional += proportionalOf(pid);
    }
    return proportional;
}

} // namespace platform::system
