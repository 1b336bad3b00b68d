/*
 * Runs another program as a child: finds it, forks, sets up the child's descriptors and process
 * group, execs, and later kills and collects it. start() builds its argument lists before the
 * fork, since the child may only make async-signal-safe calls. A status pipe joins the two sides:
 * the child writes its errno there when a step fails, while a successful exec closes it and the
 * parent's read ends empty. No list of children is kept, so the caller holds the pid for end() or
 * reap().
 */
#include "platform/web/ChildProgram.h"

#include "platform/FileDescriptor.h"
#include "platform/ecma/FormatText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

namespace platform::web {

using ecma::formatText;

namespace {
// More than any child is handed.
constexpr std::size_t maxHanded = 4;

std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Folders pass the X_OK test too, hence the check for a regular file; an error while looking
// counts as no program.
bool isProgram(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The pointers lead into the strings' own storage, so `texts` must stay alive and unchanged until
// exec; the closing null is how execve finds the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts) {
        out.push_back(text.data());
    }
    out.push_back(nullptr);
    return out;
}

void writeError(int status) {
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(status, &error, sizeof error);
}

// In the child between fork and exec: only calls that are safe there. The handed descriptors are copied out of
// the way first, so that none is closed by another's placing.
[[noreturn]] void runChild(const char* program, char* const* argv, char* const* envp,
                           const std::array<ChildProgram::Handed, maxHanded>& handed, std::size_t count, int status,
                           pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that ends after prctl; one already gone shows as
    // another parent id, and the child quits.
    if (::getppid() != parent) {
        ::_exit(127);
    }
    ::setpgid(0, 0);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // With four slots `low` is 7: the copies land at 7 or above, clear of the targets 3 to 6, and
    // the status pipe goes to 11 or above, so that placing a descriptor on those targets cannot
    // overwrite it.
    const int low = static_cast<int>(3 + maxHanded);
    status = ::fcntl(status, F_DUPFD_CLOEXEC, low + static_cast<int>(maxHanded));
    std::array<int, maxHanded> copies{};
    for (std::size_t index = 0; index < count; ++index) {
        copies[index] = ::fcntl(handed[index].ours, F_DUPFD, low);
        if (copies[index] < 0) {
            writeError(status);
            ::_exit(127);
        }
    }
    const int null = ::open("/dev/null", O_RDWR);
    if (status < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) {
        writeError(status);
        ::_exit(127);
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (::dup2(copies[index], handed[index].number) < 0) {
            writeError(status);
            ::_exit(127);
        }
    }
    // Everything else closes at exec, the status pipe too, which tells our side that exec happened.
    int highest = 2;
    for (std::size_t index = 0; index < count; ++index) {
        highest = std::max(highest, handed[index].number);
    }
    ::close_range(static_cast<unsigned>(highest) + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(program, argv, envp);
    writeError(status);
    ::_exit(127);
}

// The child's errno when it could not run the program; none once exec succeeded.
std::optional<int> childFailure(int status) {
    // The read blocks until the child execs or reports; an int is far below the pipe's atomic
    // write size, so it arrives whole.
    int error = 0;
    for (;;) {
        const ssize_t count = ::read(status, &error, sizeof error);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count == sizeof error ? std::optional<int>(error) : std::nullopt;
    }
}
} // namespace

std::optional<std::filesystem::path> ChildProgram::find(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return isProgram(name) ? std::optional<std::filesystem::path>(name) : std::nullopt;
    }
    // An unset PATH falls back to the usual folders, but an empty one finds nothing. An empty
    // entry means the current folder: "/opt/bin::/usr/bin" tries /opt/bin, then ".", then
    // /usr/bin.
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const auto end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (isProgram(candidate)) {
            return candidate;
        }
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
    }
    return std::nullopt;
}

std::optional<pid_t> ChildProgram::start(const std::filesystem::path& program, std::vector<std::string> arguments,
                                         std::vector<std::string> environment, const std::vector<Handed>& handed,
                                         std::string& reason) {
    std::array<Handed, maxHanded> given{};
    if (handed.size() > given.size()) {
        reason = formatText("cannot start {}: too many descriptors", ecma::inQuotes(program.string()));
        return std::nullopt;
    }
    std::copy(handed.begin(), handed.end(), given.begin());
    arguments.insert(arguments.begin(), program.string());
    const auto argv = pointers(arguments);
    const auto envp = pointers(environment);
    int status[2];
    // Close-on-exec from the outset: a program started meanwhile by another thread would otherwise
    // hold the write end open and keep childFailure() waiting.
    if (::pipe2(status, O_CLOEXEC) != 0) {
        reason = formatText("cannot start {}: {}", ecma::inQuotes(program.string()), systemError(errno));
        return std::nullopt;
    }
    FileDescriptor statusRead(status[0]);
    FileDescriptor statusWrite(status[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        runChild(argv[0], argv.data(), envp.data(), given, handed.size(), statusWrite.get(), parent);
    }
    if (pid < 0) {
        reason = formatText("cannot start {}: {}", ecma::inQuotes(program.string()), systemError(errno));
        return std::nullopt;
    }
    // Our own write end must go first, or the read below would never see the pipe's end.
    statusWrite.close();
    if (const auto failure = childFailure(statusRead.get())) {
        reap(pid, std::chrono::seconds(5));
        reason = formatText("cannot run {}: {}", ecma::inQuotes(program.string()), systemError(*failure));
        return std::nullopt;
    }
    return pid;
}

// `pid` must come from start() and not be collected yet, as the system may reuse a collected id.
// The second kill reaches the child even when it has no group of its own; only the child itself is
// waited for, for about five seconds at most.
void ChildProgram::end(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    reap(pid, std::chrono::seconds(5));
}

bool ChildProgram::reap(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        // An error other than EINTR, such as a child already collected, counts as ended too. This
        // comes before the deadline test, so a limit of zero still looks once.
        if (done == pid || (done < 0 && errno != EINTR)) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace platform::web
