#include "platform/web/BrowserProcess.h"

#include "platform/ecma/FormatText.h"
#include "platform/net/ApplicationOrigin.h"
#include "platform/system/ProcessStat.h"
#include "platform/web/ChildProgram.h"
#include "platform/web/DisplayConnection.h"
#include "platform/web/LifeThread.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PrivateDisplay.h"

#include <fmt/format.h>

#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
#include <mutex>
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
constexpr std::string_view programsFolder = "programs";
// Where the browser asks for its components' updates.
constexpr std::string_view updateHost = "update.googleapis.com";
// Where the browser asks, at its start, for the accounts signed in to its maker's sites (measured; signing in
// being not allowed, in its preferences, does not stop it).
constexpr std::string_view accountsHost = "accounts.google.com";

std::string& commandSetting() {
    static std::string command = "chromium";
    return command;
}

// Not owned; kept past the end of static destruction so that browsers ended late find it. Browsers end on the life
// thread, and those left at the program's exit on its own.
std::set<BrowserProcess*>& running() {
    static auto* processes = new std::set<BrowserProcess*>();
    return *processes;
}

std::mutex& runningMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Our environment without what would load our own sanitizers' settings into the browser and without the player's
// display (the browser draws its pages on its private display, or off the screen: no window of its own can ever be
// mapped where the player sees it), and with its temporary files and its home inside the profile folder, so that
// they go with it: the browser writes into the home's folders (its crash reports' database in the configuration
// folder, caches) whatever profile it is given. Nor does it reach the player's desktop session over its message bus
// (media controls, the key ring): it is given none. The programs of its profile come first on its path.
std::vector<std::string> childEnvironment(const std::filesystem::path& profile, const PrivateDisplay* display) {
    static constexpr std::string_view dropped[] = {
        "LD_PRELOAD=",      "ASAN_OPTIONS=",    "UBSAN_OPTIONS=", "LSAN_OPTIONS=",
        "MSAN_OPTIONS=",    "TSAN_OPTIONS=",    "TMPDIR=",        "HOME=",
        "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",  "XDG_DATA_HOME=", "XDG_STATE_HOME=",
        "DISPLAY=",         "WAYLAND_DISPLAY=", "XAUTHORITY=",    "DBUS_SESSION_BUS_ADDRESS="};
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool drop =
            std::any_of(std::begin(dropped), std::end(dropped), [&](auto name) { return text.starts_with(name); });
        if (!drop) {
            entries.emplace_back(text);
        }
    }
    // A proxy of the environment is never asked for the application's origin, which is our own server's.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const std::string prefix = std::string(name) + "=";
        const auto given = std::find_if(entries.begin(), entries.end(),
                                        [&](const std::string& entry) { return entry.starts_with(prefix); });
        if (given == entries.end()) {
            entries.push_back(prefix + std::string(net::ApplicationOrigin::host));
        } else if (given->size() == prefix.size()) {
            *given += net::ApplicationOrigin::host;
        } else {
            *given += "," + std::string(net::ApplicationOrigin::host);
        }
    }
    constexpr std::string_view pathName = "PATH=";
    const auto path = std::find_if(entries.begin(), entries.end(),
                                   [&](const std::string& entry) { return entry.starts_with(pathName); });
    const std::string programs = std::string(pathName) + (profile / programsFolder).string() + ":";
    if (path == entries.end()) {
        entries.push_back(programs + "/usr/local/bin:/usr/bin:/bin");
    } else {
        *path = programs + path->substr(pathName.size());
    }
    entries.push_back("TMPDIR=" + profile.string());
    entries.push_back("HOME=" + (profile / homeFolder).string());
    entries.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    if (display != nullptr) {
        entries.push_back("DISPLAY=" + display->name());
        entries.push_back("XAUTHORITY=" + display->authority().string());
    }
    return entries;
}

// The kernel's count of clock ticks from boot to the start of process `pid`; none when it is not running.
// With the process id it names one process even after the id has been given to another.
std::optional<unsigned long long> processStart(pid_t pid) {
    const auto stat = system::processStat(pid);
    if (!stat) {
        return std::nullopt;
    }
    std::istringstream fields(*stat);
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

// Its pipe and profile, no window on its display until a page is made, and the flags of every browser of ours.
std::vector<std::string> arguments(const std::filesystem::path& profile, bool onDisplay, const OriginRoute& origin) {
    std::vector<std::string> args{"--remote-debugging-pipe", "--user-data-dir=" + profile.string()};
    if (onDisplay) {
        args.emplace_back("--no-startup-window");
    }
    const auto flags = BrowserProcess::flags(onDisplay, origin);
    args.insert(args.end(), flags.begin(), flags.end());
    return args;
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
// application's origin among them, which only what the pages' request checks let through reaches), nor to its
// search engine. Its choosers of devices and files and its idle detection are refused to every page at once (2:
// blocked), the promise rejected, rather than drawn over the page; nor does it offer over a page to translate it,
// nor open a print preview over it, which would hold the page's script until someone closed it.
bool writePreferences(const std::filesystem::path& profile) {
    if (::mkdir((profile / "Default").c_str(), 0700) != 0) {
        return false;
    }
    std::ofstream preferences(profile / "Default" / "Preferences");
    preferences << R"({"net": {"network_prediction_options": 2}, "translate": {"enabled": false}, )"
                   R"("printing": {"enabled": false}, )"
                   R"("profile": {"default_content_setting_values": {)"
                   R"("usb_guard": 2, "hid_guard": 2, "serial_guard": 2, "bluetooth_guard": 2, "idle_detection": 2, )"
                   R"("file_system_read_guard": 2, "file_system_write_guard": 2}}})";
    return static_cast<bool>(preferences.flush());
}

// The desktop's programs the browser runs to open an address of another scheme (tel:, mailto:, an application's
// own), found first on its path: asked whether it is that scheme's handler, the browser is told it is, and then
// neither opens another program nor asks the player whether to over the page (a frame of the page may be sent to
// such an address, which no check of ours sees); were it to open one, the opener fails.
bool writePrograms(const std::filesystem::path& profile) {
    const auto folder = profile / programsFolder;
    if (::mkdir(folder.c_str(), 0700) != 0) {
        return false;
    }
    const std::pair<const char*, const char*> programs[] = {
        {"xdg-settings", "#!/bin/sh\n[ \"$1\" = check ] && echo yes\nexit 0\n"},
        {"xdg-open", "#!/bin/sh\nexit 1\n"},
    };
    for (const auto& [name, text] : programs) {
        const auto path = folder / name;
        std::ofstream program(path);
        program << text;
        if (!program.flush() || ::chmod(path.c_str(), 0700) != 0) {
            return false;
        }
    }
    return true;
}

// The browser's socket lies in a folder it makes in its temporary folder, the profile folder; a socket's path may
// not be longer than this.
constexpr std::string_view socketBelowProfile = "/org.chromium.Chromium.XXXXXX/SingletonSocket";
constexpr std::size_t socketPathLimit = sizeof(sockaddr_un::sun_path) - 1;

// Where profile folders are made: the temporary folder, or, where that has too long a name for the browser's
// socket, the user's own runtime folder or the system's temporary folder.
std::vector<std::filesystem::path> profileBases() {
    std::vector<std::filesystem::path> bases;
    std::error_code error;
    if (auto temporary = std::filesystem::temp_directory_path(error); !error) {
        bases.push_back(std::move(temporary));
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        bases.emplace_back(runtime);
    }
    bases.emplace_back("/tmp");
    return bases;
}

std::optional<std::filesystem::path> makeProfile(std::string& reason) {
    const pid_t self = ::getpid();
    const std::string name = profilePrefix(self, processStart(self).value_or(0)) + "XXXXXX";
    const auto bases = profileBases();
    const auto fits = std::find_if(bases.begin(), bases.end(), [&name](const std::filesystem::path& base) {
        std::error_code error;
        return (base / name).string().size() + socketBelowProfile.size() <= socketPathLimit &&
               std::filesystem::is_directory(base, error);
    });
    if (fits == bases.end()) {
        reason = formatText(
            "no temporary folder has a name short enough for the browser's socket, whose path may "
            "not pass {} bytes ({} is {} bytes long)",
            socketPathLimit, bases.front().string(), bases.front().string().size());
        return std::nullopt;
    }
    const auto& base = *fits;
    std::string pattern = (base / name).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason = formatText("cannot make a profile folder in {}: {}", base.string(), systemError(errno));
        return std::nullopt;
    }
    const std::filesystem::path profile(pattern);
    if (::mkdir((profile / homeFolder).c_str(), 0700) != 0 || !writePreferences(profile) || !writePrograms(profile)) {
        reason = formatText("cannot make a profile folder in {}: {}", base.string(), systemError(errno));
        removeProfile(profile);
        return std::nullopt;
    }
    return profile;
}
} // namespace

void BrowserProcess::setCommand(std::string command) {
    // Read by starts under way on the life thread.
    LifeThread::instance().finish();
    commandSetting() = std::move(command);
}

const std::string& BrowserProcess::command() {
    return commandSetting();
}

std::optional<std::filesystem::path> BrowserProcess::findProgram() {
    return ChildProgram::find(command());
}

// The WebRTC policy keeps only UDP from WebRTC (no STUN, no TURN over UDP), should a page get past the guard
// script that takes WebRTC away: a TURN server over TCP would still be reached. What a page asks permission for is
// refused at once, and so is a screen to share, whose picker the browser would draw over the page and wait on
// (headless, it waits for ever). A page has no eye dropper, digital credentials, federated sign-in or payments,
// each a surface of the browser's own or a request to a host no check of ours sees. Nor has it picture in picture,
// of a video or a document, a window of the browser's own on its private display that the player never sees (a
// video leaves its page a black box); and the media controls offer no download, which web views refuse. Nor does
// the browser reach its maker's hosts unasked: measured at start, it asked the network's time, optimisation models
// and, in the foreground, a component's update, which the switch that turns component updates off leaves.
// The browser's own limit on a frame's navigations (200 in 10 s, counted before a page's script hears of them) is
// off: past it, it dropped every navigation of the page, the few it needs to answer the game among them, while a
// flood of one address goes on unseen; the pages' scripts and message budgets hold them to allowances instead.
// On a display the browser draws for X at one pixel a pixel, and its own boxes (a page's dialog) come and go at
// once, never fading out over the page's pictures.
// Pages are drawn in software; WebGL is drawn by SwiftShader alone (the browser's own software fallback for it),
// which on a display the browser otherwise refuses (headless it gives it by itself). Shaders of untrusted pages
// are then compiled in the drawing process, outside the renderer's tighter sandbox: a fault of SwiftShader's
// reaches no more than that process's rights, which are the game's user's where no sandbox can be had.
std::vector<std::string> BrowserProcess::flags(bool onDisplay, const OriginRoute& origin) {
    std::vector<std::string> flags{
        "--disable-gpu",
        "--use-angle=swiftshader-webgl",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-ipc-flooding-protection",
        "--webrtc-ip-handling-policy=disable_non_proxied_udp",
        "--deny-permission-prompts",
        "--auto-reject-capture",
        "--disable-blink-features=EyeDropperAPI,DigitalCredentials,WebIdentityDigitalCredentials,FedCm,PaymentRequest,"
        "DocumentPictureInPictureAPI",
        "--blink-settings=pictureInPictureEnabled=false,hideDownloadUI=true",
        "--disable-features=NetworkTimeServiceQuerying,OptimizationHints,OptimizationHintsFetching,"
        "OptimizationGuideModelDownloading,OptimizationTargetPrediction"};
    // The application's origin is never looked up, not even ahead of a request: its host is our server's port on
    // the loopback address, whose certificate's key alone is taken, and asked directly, never through a proxy; with
    // the root's dot it is nowhere, as are the hosts of the component updates and of the accounts, which the browser
    // asks of its own, and so is the proxy the pages' contexts send what they may not reach to (PageRequests). Without
    // a server the origin is nowhere either.
    const std::string originAt = origin.port == 0 ? std::string("~NOTFOUND") : fmt::format("127.0.0.1:{}", origin.port);
    flags.push_back(
        fmt::format("--host-resolver-rules=MAP {0} {3}, MAP {0}. ~NOTFOUND, MAP {1} ~NOTFOUND, MAP {2} ~NOTFOUND, MAP "
                    "{4} ~NOTFOUND",
                    net::ApplicationOrigin::host, updateHost, accountsHost, originAt, PageRequests::nowhereProxy));
    flags.push_back(fmt::format("--proxy-bypass-list={}", net::ApplicationOrigin::host));
    if (origin.port != 0) {
        flags.push_back("--ignore-certificate-errors-spki-list=" + origin.keyDigest);
    }
    if (onDisplay) {
        flags.insert(flags.end(),
                     {"--ozone-platform=x11", "--force-device-scale-factor=1", "--wm-window-animations-disabled"});
    } else {
        flags.emplace_back("--headless");
    }
    if (!sandboxed()) {
        flags.emplace_back("--no-sandbox");
        // Without it the browser draws its warning bar about the flag above over every page.
        flags.emplace_back("--test-type");
    }
    return flags;
}

bool BrowserProcess::sandboxed() {
    return sandboxPossible();
}

void BrowserProcess::sweepProfiles() {
    const uid_t self = ::geteuid();
    for (const auto& base : profileBases()) {
        std::error_code error;
        std::filesystem::directory_iterator folder(base, error);
        if (error) {
            continue;
        }
        for (const auto& entry : folder) {
            const auto name = entry.path().filename().string();
            struct stat status {};
            // Only folders of ours: the temporary folder is shared with every user.
            if (!ownerGone(name) || ::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
                status.st_uid != self) {
                continue;
            }
            PrivateDisplay::sweep(entry.path());
            removeProfile(entry.path());
        }
    }
}

std::unique_ptr<BrowserProcess> BrowserProcess::start(std::string& reason, const OriginRoute& origin) {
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
    Display display = startDisplay(*profile);
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        reason = formatText("cannot make the browser's pipe: {}", systemError(errno));
        removeProfile(*profile);
        return nullptr;
    }
    FileDescriptor ours(sockets[0]);
    FileDescriptor theirs(sockets[1]);
    // The browser reads commands from descriptor 3 and writes to descriptor 4, here both our socket.
    const auto pid = ChildProgram::start(*program, arguments(*profile, display.server != nullptr, origin),
                                         childEnvironment(*profile, display.server.get()),
                                         {{theirs.get(), 3}, {theirs.get(), 4}}, reason);
    if (!pid) {
        display = {};
        removeProfile(*profile);
        return nullptr;
    }
    static const bool endedAtExit = std::atexit(&BrowserProcess::endAll) == 0;
    (void)endedAtExit;
    return std::unique_ptr<BrowserProcess>(new BrowserProcess(*pid, std::move(ours), *profile, std::move(display)));
}

// The display and our connection to it, or why the browser goes without.
BrowserProcess::Display BrowserProcess::startDisplay(const std::filesystem::path& profile) {
    Display display;
    display.server = PrivateDisplay::start(profile, display.refusal);
    if (display.server) {
        display.connection = DisplayConnection::open(*display.server, display.refusal);
        if (!display.connection) {
            display.server.reset();
        }
    }
    return display;
}

BrowserProcess::BrowserProcess(pid_t pid, FileDescriptor pipe, std::filesystem::path profile, Display display)
    : m_pid(pid),
      m_starter(::getpid()),
      m_pipe(std::move(pipe)),
      m_profile(std::move(profile)),
      m_server(std::move(display.server)),
      m_connection(std::move(display.connection)),
      m_headlessBecause(std::move(display.refusal)) {
    std::lock_guard lock(runningMutex());
    running().insert(this);
}

BrowserProcess::~BrowserProcess() {
    end();
}

bool BrowserProcess::exited(std::string& how, bool& killed) const {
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
    killed = info.si_code == CLD_KILLED && (info.si_status == SIGKILL || info.si_status == SIGTERM ||
                                            info.si_status == SIGINT || info.si_status == SIGHUP);
    return true;
}

void BrowserProcess::end() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    {
        std::lock_guard lock(runningMutex());
        running().erase(this);
    }
    m_pipe.close();
    // A copy of our program made by fork() leaves the browser to the program that started it.
    if (::getpid() != m_starter) {
        return;
    }
    // Let go of before its server goes, which it would take for a fault.
    m_connection.reset();
    ChildProgram::end(m_pid);
    if (m_server) {
        m_server->end();
    }
    removeProfile(m_profile);
}

void BrowserProcess::endAll() {
    // Those given to the life thread end there; what is left is owned by browsers still running.
    LifeThread::instance().finish();
    std::set<BrowserProcess*> processes;
    {
        std::lock_guard lock(runningMutex());
        processes = running();
    }
    for (BrowserProcess* process : processes) {
        process->end();
    }
}

} // namespace platform::web
