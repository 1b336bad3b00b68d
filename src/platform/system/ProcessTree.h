#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace platform::system {

// The numeric entries of a folder of /proc: processes, or a process's threads.
std::vector<pid_t> idsIn(const std::string& folder);

// The process and every process under it, the process first; only the process when it is gone.
std::vector<pid_t> processTree(pid_t root);

} // namespace platform::system
