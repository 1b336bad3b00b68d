#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// The programs a browser runs with (the browser, its display server), started as children of ours: each in a
// process group of its own, killed by the system when our program dies, its standard streams on /dev/null and
// only the descriptors it is handed open.
class ChildProgram {
public:
    // A descriptor of ours that the child gets as `number` (3 and above).
    struct Handed {
        int ours;
        int number;
    };

    // The program of that name (looked up in PATH unless it holds a '/'), when it exists and may be run.
    static std::optional<std::filesystem::path> find(const std::string& name);
    // The child's process id; none, with the reason, when it could not be run.
    static std::optional<pid_t> start(const std::filesystem::path& program, std::vector<std::string> arguments,
                                      std::vector<std::string> environment, const std::vector<Handed>& handed,
                                      std::string& reason);
    // Kills the child and everything it started, and waits for it.
    static void end(pid_t pid);
    // Waits up to `limit` for the child to end; true once it has.
    static bool reap(pid_t pid, std::chrono::milliseconds limit);
};

} // namespace platform::web
