#pragma once

#include <sys/types.h>
#include <cstddef>
#include <vector>

namespace platform::system {

// The memory the processes hold of their own (a process gone holds none): anonymous and shared memory, not the files
// they map (their program and libraries, which the system drops and reads again at need). First read cheaply, from
// each process's resident counts, which count a page shared by two processes in both; only where that passes
// `enough` are the processes' memory maps walked for their proportional shares, each shared page split among those
// that map it. A process whose maps may not be read counts with its resident counts.
std::size_t processMemory(const std::vector<pid_t>& processes, std::size_t enough);

} // namespace platform::system
