#include "platform/web/BrowserProcess.h"

#include "platform/ecma/FormatText.h"
#include "platform/net/ApplicationOrigin.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace platform::web {

using ecma::formatText;

namespace {
// The browser's home, below its profile folder.
constexpr std::string_view homeFolder = "home";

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

// Our environment without what would load our own sanitizers' settings into the browser, without a display
// (the browser draws its pages off the screen: no window of its own can ever be mapped), and with its temporary
// files and its home inside the profile folder, so that they go with it: the browser writes into the home's
// folders (its crash reports' database in the configuration folder, caches) whatever profile it is given.
std::vector<std::string> childEnvironment(const std::filesystem::path& profile) {
    static constexpr std::string_view dropped[] = {
        "LD_PRELOAD=",    "ASAN_OPTIONS=",   "UBSAN_OPTIONS=", "LSAN_OPTIONS=",    "MSAN_OPTIONS=",
        "TSAN_OPTIONS=",  "TMPDIR=",         "HOME=",          "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
        "XDG_DATA_HOME=", "XDG_STATE_HOME=", "DISPLAY=",       "WAYLAND_DISPLAY=", "XAUTHORITY="};
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool drop =
            std::any_of(std::begin(dropped), std::end(dropped), [&](auto name) { return text.starts_with(name); });
        if (!drop) {
            entries.emplace_back(text);
        }
    }
    entries.push_back("TMPDIR=" + profile.string());
    entries.push_back("HOME=" + (profile / homeFolder).string());
    return entries;
}

// The kernel's count of clock ticks from boot to the start of process `pid`; none when it is not running.
// With the process id it names one process even after the id has been given to another.
std::optional<unsigned long long> processStart(pid_t pid) {
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    // The fields after the command name, which may hold anything but ends at the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The start time is the 22nd field; the 3rd is the first after the name.
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long start = 0;
    return fields >> start ? std::optional<unsigned long long>(start) : std::nullopt;
}

// "qvbrowser-<pid>-<start>-": the owner of the folders made with it.
std::string profilePrefix(pid_t pid, unsigned long long start) {
    return fmt::format("{}{}-{}-", BrowserProcess::profilePrefix, pid, start);
}

// Whether the folder name says that a process still running made it; names of another form have no owner
// we know of and are left alone.
bool ownerGone(std::string_view name) {
    if (!name.starts_with(BrowserProcess::profilePrefix)) {
        return false;
    }
    name.remove_prefix(BrowserProcess::profilePrefix.size());
    unsigned long pid = 0;
    unsigned long long start = 0;
    char rest = 0;
    if (std::sscanf(std::string(name).c_str(), "%lu-%llu-%c", &pid, &start, &rest) != 3 || pid == 0 || start == 0 ||
        pid > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    return processStart(static_cast<pid_t>(pid)) != start;
}

bool sandboxPossible() {
    // The browser refuses its sandbox to the superuser.
    if (::geteuid() == 0) {
        return false;
    }
    // Without a user namespace of its own, the sandbox cannot be set up and the browser would not start.
    const pid_t probe = ::fork();
    if (probe == 0) {
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    }
    int status = 0;
    return probe > 0 && ::waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The WebRTC policy keeps only UDP from WebRTC (no STUN, no TURN over UDP), should a page get past the guard
// script that takes WebRTC away: a TURN server over TCP would still be reached.
std::vector<std::string> arguments(const std::filesystem::path& program, const std::filesystem::path& profile) {
    std::vector<std::string> args{program.string(),
                                  "--headless",
                                  "--remote-debugging-pipe",
                                  "--user-data-dir=" + profile.string(),
                                  "--disable-gpu",
                                  "--disable-quic",
                                  "--no-first-run",
                                  "--no-default-browser-check",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--webrtc-ip-handling-policy=disable_non_proxied_udp"};
    // The application's origin is answered by the pages' request checks alone: its host, with the root's dot or
    // without, is never looked up, not even ahead of a request, and so never connected to.
    args.push_back(
        fmt::format("--host-resolver-rules=MAP {0} ~NOTFOUND, MAP {0}. ~NOTFOUND", net::ApplicationOrigin::host));
    if (!BrowserProcess::sandboxed()) {
        args.emplace_back("--no-sandbox");
        // Without it the browser draws its warning bar about the flag above over every page.
        args.emplace_back("--test-type");
    }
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

// The browser connects nowhere ahead of a request: not to the address a page is sent to as it is sent (the
// application's origin among them, which only the pages' request checks answer), nor to its search engine.
bool writePreferences(const std::filesystem::path& profile) {
    if (::mkdir((profile / "Default").c_str(), 0700) != 0) {
        return false;
    }
    std::ofstream preferences(profile / "Default" / "Preferences");
    preferences << R"({"net": {"network_prediction_options": 2}})";
    return static_cast<bool>(preferences.flush());
}

std::optional<std::filesystem::path> makeProfile(std::string& reason) {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) {
        reason = formatText("no temporary folder: {}", error.message());
        return std::nullopt;
    }
    const pid_t self = ::getpid();
    std::string pattern = (base / (profilePrefix(self, processStart(self).value_or(0)) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason = formatText("cannot make a profile folder in {}: {}", base.string(), systemError(errno));
        return std::nullopt;
    }
    const std::filesystem::path profile(pattern);
    if (::mkdir((profile / homeFolder).c_str(), 0700) != 0 || !writePreferences(profile)) {
        reason = formatText("cannot make a profile folder in {}: {}", base.string(), systemError(errno));
        removeProfile(profile);
        return std::nullopt;
    }
    return profile;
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

bool BrowserProcess::sandboxed() {
    return sandboxPossible();
}

void BrowserProcess::sweepProfiles() {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    std::filesystem::directory_iterator folder(base, error);
    if (error) {
        return;
    }
    const uid_t self = ::geteuid();
    for (const auto& entry : folder) {
        const auto name = entry.path().filename().string();
        struct stat status {};
        // Only folders of ours: the temporary folder is shared with every user.
        if (!ownerGone(name) || ::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != self) {
            continue;
        }
        removeProfile(entry.path());
    }
}

std::unique_ptr<BrowserProcess> BrowserProcess::start(std::string& reason) {
    static const bool swept = (sweepProfiles(), true);
    (void)swept;
    const auto program = findProgram();
    if (!program) {
        reason = formatText("the browser program {} was not found", ecma::inQuotes(command()));
        return nullptr;
    }
    const auto profile = makeProfile(reason);
    if (!profile) {
        return nullptr;
    }
    auto args = arguments(*program, *profile);
    auto environment = childEnvironment(*profile);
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
