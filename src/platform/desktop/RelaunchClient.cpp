#include "platform/desktop/RelaunchClient.h"

#include "platform/FileDescriptor.h"
#include "platform/desktop/RelaunchListener.h"
#include "platform/ecma/FormatText.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::desktop {

using ecma::formatText;

namespace {

// Connected to the door, waiting while its holder is still starting; invalid when it never opens.
FileDescriptor connect(const std::filesystem::path& path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        error = formatText("the path {} is too long for a socket", ecma::inQuotes(path.string()));
        return {};
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    const auto deadline = std::chrono::steady_clock::now() + RelaunchClient::connectLimit;
    for (;;) {
        FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket.valid()) {
            error = FileDescriptor::lastError();
            return {};
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return socket;
        }
        const bool starting = errno == ENOENT || errno == ECONNREFUSED;
        if (!starting || std::chrono::steady_clock::now() > deadline) {
            error = formatText("the running game cannot be reached at {}: {}", ecma::inQuotes(path.string()),
                               FileDescriptor::lastError());
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Without SIGPIPE: a game that drops the launch must not end this process.
bool send(const FileDescriptor& socket, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0) {
            error = formatText("the running game refused the launch: {}", FileDescriptor::lastError());
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// True once the game has closed its side, which it does after taking the launch.
bool awaitClose(const FileDescriptor& socket) {
    const auto deadline = std::chrono::steady_clock::now() + RelaunchClient::answerLimit;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wanted{socket.get(), POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char byte = 0;
        const ssize_t count = ::recv(socket.get(), &byte, 1, 0);
        if (count == 0) {
            return true;
        }
        if (count < 0 && errno != EINTR) {
            return false;
        }
    }
}

} // namespace

bool RelaunchClient::handOver(const std::filesystem::path& folder, std::string_view name, std::string_view address,
                              std::string& error) {
    if (address.size() > RelaunchListener::maxMessageBytes) {
        error = formatText("the address is longer than {} bytes", RelaunchListener::maxMessageBytes);
        return false;
    }
    const FileDescriptor socket = connect(RelaunchListener::socketPath(folder, name), error);
    if (!socket.valid()) {
        return false;
    }
    if (!send(socket, address, error)) {
        return false;
    }
    ::shutdown(socket.get(), SHUT_WR);
    if (!awaitClose(socket)) {
        error = formatText("the running game did not take the launch within {} ms", answerLimit.count());
        return false;
    }
    return true;
}

} // namespace platform::desktop
