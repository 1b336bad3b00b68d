/*
 * Finds a direct child of a process by scanning /proc and reading each stat file, whose text runs
 * "pid (name) state parent ...". The first match in directory order is returned, so with several
 * children of one name the choice is arbitrary.
 */
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace testsupport {

// A process of that name whose parent is `parent`.
inline std::optional<pid_t> childNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto open = text.find('(');
        const auto close = text.rfind(')');
        // A process that ended during the scan leaves the text empty, so it is passed over here.
        if (open == std::string::npos || close == std::string::npos ||
            text.substr(open + 1, close - open - 1) != name) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t of = 0;
        if (fields >> state >> of && of == parent) {
            return std::stoi(pid);
        }
    }
    return std::nullopt;
}

} // namespace testsupport
