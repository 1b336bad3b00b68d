/*
 * Reads the one line the kernel gives for a process and drops the part up to its name.
 */
#include "platform/system/ProcessStat.h"

#include <fstream>

namespace platform::system {

std::optional<std::string> processStat(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) {
        return std::nullopt;
    }
    // "7 (a) b) S 1" leaves " S 1", the leading space kept.
    const auto nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    return line.substr(nameEnd + 1);
}

} // namespace platform::system
