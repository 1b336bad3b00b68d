#include "platform/web/BrowserProcess.h"

#include "platform/ecma/FormatText.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace platform::web {

using ecma::formatText;

namespace {
std::string& commandSetting() {
    static std::string command = "chromium";
    return command;
}

// Not owned; kept past the end of static destruction so that browsers ended late find it.
std::set<BrowserProcess*>& running() {
    static auto* processes = new std::set<BrowserProcess*>();
    return *processes;
}

std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool isProgram(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// Our environment without what would load our own sanitizers' settings into the browser.
std::vector<std::string> childEnvironment() {
    static constexpr std::string_view dropped[] = {
        "LD_PRELOAD=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS=", "MSAN_OPTIONS=", "TSAN_OPTIONS="};
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool drop =
            std::any_of(std::begin(dropped), std::end(dropped), [&](auto name) { return text.starts_with(name); });
        if (!drop) {
            entries.emplace_back(text);
        }
    }
    return entries;
}

std::vector<std::string> arguments(const std::filesystem::path& program, const std::filesystem::path& profile,
                                   const BrowserProcess::Options& options) {
    std::vector<std::string> args{program.string(),
                                  "--remote-debugging-pipe",
                                  "--user-data-dir=" + profile.string(),
                                  "--no-sandbox",
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--no-default-browser-check",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync"};
    if (options.headless) {
        args.emplace_back("--headless");
        return args;
    }
    const auto whole = [](double value) { return static_cast<long>(std::lround(value)); };
    args.push_back(fmt::format("--app={}", BrowserProcess::windowPage));
    args.push_back(fmt::format("--window-position={},{}", whole(options.window.x), whole(options.window.y)));
    args.push_back(fmt::format("--window-size={},{}", whole(options.window.width), whole(options.window.height)));
    return args;
}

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

// In the child between fork and exec: only calls that are safe there. The browser reads commands from
// descriptor 3 and writes to descriptor 4, here both our socket.
[[noreturn]] void runChild(const char* program, char* const* argv, char* const* envp, int socket, int status,
                           pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(127);
    }
    ::setpgid(0, 0);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    status = ::fcntl(status, F_DUPFD_CLOEXEC, 10);
    const int pipeCopy = ::fcntl(socket, F_DUPFD, 10);
    const int null = ::open("/dev/null", O_RDWR);
    if (status < 0 || pipeCopy < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0 ||
        ::dup2(pipeCopy, 3) < 0 || ::dup2(pipeCopy, 4) < 0) {
        writeError(status);
        ::_exit(127);
    }
    // Everything else closes at exec, the status pipe too, which tells our side that exec happened.
    ::close_range(5, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(program, argv, envp);
    writeError(status);
    ::_exit(127);
}

// The child's errno when it could not run the program; none once exec succeeded.
std::optional<int> childFailure(int status) {
    int error = 0;
    for (;;) {
        const ssize_t count = ::read(status, &error, sizeof error);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return count == sizeof error ? std::optional<int>(error) : std::nullopt;
    }
}

bool reap(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void removeProfile(const std::filesystem::path& profile) {
    // Processes killed a moment ago may still be letting go of files in it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(profile, error);
        if (!error) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<std::filesystem::path> makeProfile(std::string& reason) {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) {
        reason = formatText("no temporary folder: {}", error.message());
        return std::nullopt;
    }
    std::string pattern = (base / "quorvent-browser-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason = formatText("cannot make a profile folder in {}: {}", base.string(), systemError(errno));
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}
} // namespace

void BrowserProcess::setCommand(std::string command) {
    commandSetting() = std::move(command);
}

const std::string& BrowserProcess::command() {
    return commandSetting();
}

std::optional<std::filesystem::path> BrowserProcess::findProgram() {
    const std::string& name = command();
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string::npos) {
        return isProgram(name) ? std::optional<std::filesystem::path>(name) : std::nullopt;
    }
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

std::unique_ptr<BrowserProcess> BrowserProcess::start(const Options& options, std::string& reason) {
    const auto program = findProgram();
    if (!program) {
        reason = formatText("the browser program {} was not found", ecma::inQuotes(command()));
        return nullptr;
    }
    const auto profile = makeProfile(reason);
    if (!profile) {
        return nullptr;
    }
    auto args = arguments(*program, *profile, options);
    auto environment = childEnvironment();
    const auto argv = pointers(args);
    const auto envp = pointers(environment);
    int sockets[2];
    int status[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        reason = formatText("cannot make the browser's pipe: {}", systemError(errno));
        removeProfile(*profile);
        return nullptr;
    }
    FileDescriptor ours(sockets[0]);
    FileDescriptor theirs(sockets[1]);
    if (::pipe2(status, O_CLOEXEC) != 0) {
        reason = formatText("cannot make the browser's pipe: {}", systemError(errno));
        removeProfile(*profile);
        return nullptr;
    }
    FileDescriptor statusRead(status[0]);
    FileDescriptor statusWrite(status[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        runChild(argv[0], argv.data(), envp.data(), theirs.get(), statusWrite.get(), parent);
    }
    if (pid < 0) {
        reason = formatText("cannot start the browser: {}", systemError(errno));
        removeProfile(*profile);
        return nullptr;
    }
    theirs.close();
    statusWrite.close();
    if (const auto failure = childFailure(statusRead.get())) {
        reap(pid, std::chrono::seconds(5));
        removeProfile(*profile);
        reason = formatText("cannot run {}: {}", ecma::inQuotes(program->string()), systemError(*failure));
        return nullptr;
    }
    static const bool endedAtExit = std::atexit(&BrowserProcess::endAll) == 0;
    (void)endedAtExit;
    return std::unique_ptr<BrowserProcess>(new BrowserProcess(pid, std::move(ours), *profile));
}

BrowserProcess::BrowserProcess(pid_t pid, FileDescriptor pipe, std::filesystem::path profile)
    : m_pid(pid), m_starter(::getpid()), m_pipe(std::move(pipe)), m_profile(std::move(profile)) {
    running().insert(this);
}

BrowserProcess::~BrowserProcess() {
    end();
}

bool BrowserProcess::exited(std::string& how) const {
    if (m_ended) {
        how = "ended";
        return true;
    }
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != m_pid) {
        return false;
    }
    how = info.si_code == CLD_EXITED ? formatText("exit status {}", info.si_status)
                                     : formatText("signal {}", info.si_status);
    return true;
}

void BrowserProcess::end() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    running().erase(this);
    m_pipe.close();
    // A copy of our program made by fork() leaves the browser to the program that started it.
    if (::getpid() != m_starter) {
        return;
    }
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    reap(m_pid, std::chrono::seconds(5));
    removeProfile(m_profile);
}

void BrowserProcess::endAll() {
    const auto processes = running();
    for (BrowserProcess* process : processes) {
        process->end();
    }
}

} // namespace platform::web
