#pragma once

#include <sys/types.h>
#include <optional>
#include <string>

namespace platform::system {

// The fields of /proc/<pid>/stat after the process's name, which may hold anything and ends at the last ')': the
// process's state first, its parent next; none when the process is gone.
std::optional<std::string> processStat(pid_t pid);

} // namespace platform::system
