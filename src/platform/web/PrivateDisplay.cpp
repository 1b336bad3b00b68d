#include "platform/web/PrivateDisplay.h"

#include "platform/FileDescriptor.h"
#include "platform/ecma/FormatText.h"
#include "platform/web/ChildProgram.h"
#include "platform/web/LifeThread.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace platform::web {

using ecma::formatText;

namespace {
// The server tells its number on this descriptor once it takes clients. It starts in half the time without its 3D
// extension, which a browser drawing without a graphics processor has no use for.
constexpr int numberDescriptor = 3;
constexpr std::chrono::seconds startLimit(20);
constexpr std::string_view cookieName = "MIT-MAGIC-COOKIE-1";
// In the browser's profile folder.
constexpr std::string_view authorityFile = "display-authority";
constexpr std::string_view numberFile = "display";

std::string& commandSetting() {
    static std::string command = "Xvfb";
    return command;
}

// Where every X server of the machine keeps its socket, and its lock when it takes a number given to it (ours take
// the first free one, and make none).
std::filesystem::path lockOf(int number) {
    return fmt::format("/tmp/.X{}-lock", number);
}

std::filesystem::path socketOf(int number) {
    return fmt::format("/tmp/.X11-unix/X{}", number);
}

// A file of ours of that type, not followed through a link.
bool ours(const std::filesystem::path& path, mode_t type) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type && status.st_uid == ::geteuid();
}

// Whether a server takes clients on the display's socket: a server killed leaves its socket, which then refuses
// them, and a later server may have taken the number since.
bool served(int number) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketOf(number).string();
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const FileDescriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return probe.valid() && ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// The files a server of that number left, once no server takes clients there.
void removeFiles(int number) {
    if (served(number)) {
        return;
    }
    std::error_code ignored;
    if (ours(socketOf(number), S_IFSOCK)) {
        std::filesystem::remove(socketOf(number), ignored);
    }
    if (ours(lockOf(number), S_IFREG)) {
        std::filesystem::remove(lockOf(number), ignored);
    }
}

std::optional<std::string> randomCookie(std::string& reason) {
    std::string cookie(16, '\0');
    if (::getrandom(cookie.data(), cookie.size(), 0) != static_cast<ssize_t>(cookie.size())) {
        reason = formatText("no random cookie: {}", FileDescriptor::lastError());
        return std::nullopt;
    }
    return cookie;
}

// One entry for every display (a family, address and number that match any), as the authority files of X hold
// them: each field a big-endian length and its bytes.
std::string authorityEntry(const std::string& cookie) {
    std::string entry;
    const auto field = [&](std::string_view bytes) {
        entry.push_back(static_cast<char>(bytes.size() >> 8));
        entry.push_back(static_cast<char>(bytes.size() & 0xFF));
        entry.append(bytes);
    };
    entry.append("\xFF\xFF");
    field("");
    field("");
    field(cookieName);
    field(cookie);
    return entry;
}

bool writeAuthority(const std::filesystem::path& file, const std::string& cookie, std::string& reason) {
    FileDescriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    const std::string entry = authorityEntry(cookie);
    if (!out.valid() || !out.writeAll({reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size()}, reason) ||
        !out.close()) {
        reason =
            formatText("cannot write {}: {}", file.string(), reason.empty() ? FileDescriptor::lastError() : reason);
        return false;
    }
    return true;
}

// The number the server tells once it takes clients; none when it ended or took too long.
std::optional<int> awaitNumber(int descriptor) {
    const auto deadline = std::chrono::steady_clock::now() + startLimit;
    std::string told;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wanted{descriptor, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&wanted, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char bytes[16];
        const ssize_t count = ready > 0 ? ::read(descriptor, bytes, sizeof bytes) : 0;
        if (count <= 0 || told.size() > 16) {
            return std::nullopt;
        }
        told.append(bytes, static_cast<std::size_t>(count));
        if (told.find('\n') != std::string::npos) {
            char* end = nullptr;
            const long number = std::strtol(told.c_str(), &end, 10);
            return end != told.c_str() && *end == '\n' && number >= 0 && number < 65536
                       ? std::optional<int>(static_cast<int>(number))
                       : std::nullopt;
        }
    }
}

std::vector<std::string> serverEnvironment() {
    const char* path = std::getenv("PATH");
    return {std::string("PATH=") + (path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin")};
}
} // namespace

void PrivateDisplay::setCommand(std::string command) {
    // Read by starts under way on the life thread.
    LifeThread::instance().finish();
    commandSetting() = std::move(command);
}

const std::string& PrivateDisplay::command() {
    return commandSetting();
}

std::unique_ptr<PrivateDisplay> PrivateDisplay::start(const std::filesystem::path& folder, std::string& reason) {
    const auto program = ChildProgram::find(command());
    if (!program) {
        reason = formatText("the display server program {} was not found", ecma::inQuotes(command()));
        return nullptr;
    }
    const auto cookie = randomCookie(reason);
    const auto authority = folder / authorityFile;
    if (!cookie || !writeAuthority(authority, *cookie, reason)) {
        return nullptr;
    }
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        reason = formatText("cannot start the display server: {}", FileDescriptor::lastError());
        return nullptr;
    }
    FileDescriptor toldRead(told[0]);
    FileDescriptor toldWrite(told[1]);
    const auto pid = ChildProgram::start(
        *program,
        {"-displayfd", std::to_string(numberDescriptor), "-auth", authority.string(), "-nolisten", "tcp", "-noreset",
         "-extension", "GLX", "-dpi", "96", "-screen", "0", fmt::format("{}x{}x24", width, height)},
        serverEnvironment(), {{toldWrite.get(), numberDescriptor}}, reason);
    if (!pid) {
        return nullptr;
    }
    toldWrite.close();
    const auto number = awaitNumber(toldRead.get());
    if (!number) {
        ChildProgram::end(*pid);
        reason = formatText("the display server {} did not start within {} s", ecma::inQuotes(program->string()),
                            static_cast<double>(startLimit.count()));
        return nullptr;
    }
    std::ofstream(folder / numberFile) << *number << '\n';
    return std::unique_ptr<PrivateDisplay>(new PrivateDisplay(*pid, *number, authority, *cookie));
}

void PrivateDisplay::sweep(const std::filesystem::path& folder) {
    int number = -1;
    std::ifstream(folder / numberFile) >> number;
    if (number >= 0 && number < 65536) {
        removeFiles(number);
    }
}

PrivateDisplay::PrivateDisplay(pid_t pid, int number, std::filesystem::path authority, std::string cookie)
    : m_pid(pid),
      m_starter(::getpid()),
      m_number(number),
      m_authority(std::move(authority)),
      m_cookie(std::move(cookie)) {}

PrivateDisplay::~PrivateDisplay() {
    end();
}

std::string PrivateDisplay::name() const {
    return fmt::format(":{}", m_number);
}

void PrivateDisplay::end() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (::getpid() != m_starter) {
        return;
    }
    ChildProgram::end(m_pid);
    // Killed, it leaves its socket.
    removeFiles(m_number);
}

} // namespace platform::web
