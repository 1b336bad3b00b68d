/*
 * Takes a snapshot of the process table from /proc and answers questions about parentage from it.
 * Both searches call processes() afresh, so their results describe the moment of the call, and a
 * process listed may have ended since.
 */
#pragma once
// The processes a test's program started, found through /proc.
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    std::string name;
};

// Every process there is now, by its stat file.
inline std::vector<ProcessEntry> processes() {
    std::vector<ProcessEntry> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto open = text.find('(');
        // The name may itself hold parentheses, so the last one closes it: "42 (a) b) S 7" gives
        // the name "a) b", then state S and parent 7.
        const auto close = text.rfind(')');
        // The last check keeps substr below from throwing when the text stops right after the
        // name.
        if (open == std::string::npos || close == std::string::npos || close + 2 > text.size()) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        ProcessEntry process{std::stoi(pid), 0, text.substr(open + 1, close - open - 1)};
        if (fields >> state >> process.parent) {
            found.push_back(process);
        }
    }
    return found;
}

// A process of that name whose parent is `parent`.
inline std::optional<pid_t> childNamed(pid_t parent, const std::string& name) {
    for (const ProcessEntry& process : processes()) {
        if (process.parent == parent && process.name == name) {
            return process.pid;
        }
    }
    return std::nullopt;
}

// The processes below `root`, children and theirs.
inline std::vector<pid_t> descendants(pid_t root) {
    const std::vector<ProcessEntry> all = processes();
    // The list is also the queue: with root 10, children 11 and 12, and 13 under 11, it grows to
    // 10, 11, 12, 13. The loop goes by index because push_back may move the elements.
    std::vector<pid_t> found{root};
    for (std::size_t at = 0; at < found.size(); ++at) {
        for (const ProcessEntry& process : all) {
            if (process.parent == found[at]) {
                found.push_back(process.pid);
            }
        }
    }
    // The root was only the starting point and is not its own descendant.
    found.erase(found.begin());
    return found;
}

} // namespace testsupport
