#include "platform/desktop/RelaunchListener.h"

#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/ecma/FormatText.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::desktop {

using ecma::formatText;

namespace {

void drop(std::string_view why) {
    Diagnostics::write("warning", formatText("a later launch was dropped: {}", why), "invoke");
}

bool fitsAddress(const std::filesystem::path& path) {
    return path.native().size() < sizeof(sockaddr_un::sun_path);
}

sockaddr_un addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return address;
}

} // namespace

std::optional<std::filesystem::path> RelaunchListener::folder(std::string& error) {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || *value == '\0') {
        error = notSet;
        return std::nullopt;
    }
    const std::filesystem::path folder(value);
    struct stat status {};
    if (!folder.is_absolute() || ::lstat(value, &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = formatText("XDG_RUNTIME_DIR {} is no folder", ecma::inQuotes(value));
        return std::nullopt;
    }
    if (status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        error = formatText("XDG_RUNTIME_DIR {} is not this user's alone", ecma::inQuotes(value));
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path RelaunchListener::socketPath(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".socket");
}

std::unique_ptr<RelaunchListener> RelaunchListener::listen(const std::filesystem::path& folder, std::string_view name,
                                                           NativeApplication& application, bool& held,
                                                           std::string& error, MainLoop& loop) {
    held = false;
    const std::filesystem::path lockPath = folder / (std::string(name) + ".lock");
    FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid()) {
        error = formatText("cannot open {}: {}", ecma::inQuotes(lockPath.string()), FileDescriptor::lastError());
        return nullptr;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        held = errno == EWOULDBLOCK;
        error = held ? "another launch holds it" : FileDescriptor::lastError();
        return nullptr;
    }
    const std::filesystem::path path = socketPath(folder, name);
    if (!fitsAddress(path)) {
        error = formatText("the path {} is too long for a socket", ecma::inQuotes(path.string()));
        return nullptr;
    }
    // Left by a run that ended without removing it: we hold the lock, so nobody listens there.
    ::unlink(path.c_str());
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_un address = addressOf(path);
    if (!socket.valid() || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(socket.get(), 8) != 0) {
        error = formatText("cannot listen at {}: {}", ecma::inQuotes(path.string()), FileDescriptor::lastError());
        return nullptr;
    }
    return std::unique_ptr<RelaunchListener>(
        new RelaunchListener(std::move(lock), std::move(socket), path, application, loop));
}

RelaunchListener::RelaunchListener(FileDescriptor lock, FileDescriptor socket, std::filesystem::path path,
                                   NativeApplication& application, MainLoop& loop)
    : m_lock(std::move(lock)),
      m_socket(std::move(socket)),
      m_path(std::move(path)),
      m_application(&application),
      m_loop(loop),
      m_frameListener(loop.addEnterFrame([this] { poll(); })) {}

RelaunchListener::~RelaunchListener() {
    m_loop.removeEnterFrame(m_frameListener);
    ::unlink(m_path.c_str());
}

void RelaunchListener::poll() {
    accept();
    std::erase_if(m_connections, [this](Connection& connection) { return !read(connection); });
}

void RelaunchListener::accept() {
    while (m_connections.size() < maxConnections && mayTakeMore()) {
        FileDescriptor connection(::accept4(m_socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection.valid()) {
            // The queue is empty: a flood, if there was one, is over.
            m_floodTold = false;
            return;
        }
        ++m_taken;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
            drop("its sender could not be told");
            continue;
        }
        if (peer.uid != ::geteuid()) {
            drop(formatText("it came from another user (uid {})", peer.uid));
            continue;
        }
        m_connections.push_back({std::move(connection), {}, std::chrono::steady_clock::now() + readLimit});
    }
}

bool RelaunchListener::mayTakeMore() {
    const double now = Clock::current().getTimer();
    if (now - m_secondStart >= 1000 || now < m_secondStart) {
        m_secondStart = now;
        m_taken = 0;
    }
    if (m_taken < maxLaunchesPerSecond) {
        return true;
    }
    pollfd waiting{m_socket.get(), POLLIN, 0};
    if (!m_floodTold && ::poll(&waiting, 1, 0) > 0) {
        m_floodTold = true;
        Diagnostics::write(
            "warning",
            formatText("later launches come faster than {} a second: the others wait their turn", maxLaunchesPerSecond),
            "invoke");
    }
    return false;
}

bool RelaunchListener::read(Connection& connection) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count = ::recv(connection.socket.get(), buffer.data(), buffer.size(), 0);
        if (count > 0) {
            connection.message.append(buffer.data(), static_cast<std::size_t>(count));
            if (connection.message.size() > maxMessageBytes) {
                drop(formatText("its address is longer than {} bytes", maxMessageBytes));
                return false;
            }
            continue;
        }
        if (count == 0) {
            break;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            drop(FileDescriptor::lastError());
            return false;
        }
        if (std::chrono::steady_clock::now() > connection.deadline) {
            drop(formatText("its address did not come within {} ms", readLimit.count()));
            return false;
        }
        return true;
    }
    if (connection.message.find('\0') != std::string::npos) {
        drop("its address holds a zero byte");
        return false;
    }
    if (NativeApplication* application = m_application.get()) {
        std::vector<std::string> arguments;
        if (!connection.message.empty()) {
            arguments.push_back(std::move(connection.message));
        }
        application->invoke(std::move(arguments));
    }
    // Closing tells the sender that its launch arrived.
    return false;
}

} // namespace platform::desktop
