#pragma once

#include "platform/FileDescriptor.h"
#include "platform/MainLoop.h"
#include "platform/desktop/Fwd.h"
#include "platform/events/WatchedPtr.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The door through which a later launch of a player's game reaches the game already running: a local socket
// in the player's own runtime folder, held by the first launch for as long as it runs. A lock file beside it
// says which process holds it. Each connection, from a process of the same user only, carries one launch's
// address (up to maxMessageBytes, ended by the sender closing its side); it becomes an invoke event of the
// application. Connections are read between frames and never block the game, and at most
// maxLaunchesPerSecond are taken a second (by the platform clock): a flood of them waits in the socket's short
// queue, where senders beyond it are refused by the system.
class RelaunchListener {
public:
    static constexpr std::size_t maxMessageBytes = 16 * 1024;
    // Connections read at a time; more wait in the socket's queue.
    static constexpr std::size_t maxConnections = 4;
    // Connections taken in a second of the clock; more wait in the socket's queue.
    static constexpr std::size_t maxLaunchesPerSecond = 4;
    // A connection that has not sent its whole message by then is dropped.
    static constexpr std::chrono::milliseconds readLimit{2000};

    // The reason `folder` gives when the variable is not set, as outside a desktop session.
    static constexpr std::string_view notSet = "XDG_RUNTIME_DIR is not set";
    // $XDG_RUNTIME_DIR when it is a folder of this user's that nobody else may enter; none, with the reason,
    // otherwise.
    static std::optional<std::filesystem::path> folder(std::string& error);
    static std::filesystem::path socketPath(const std::filesystem::path& folder, std::string_view name);

    // Takes the door named `name` in `folder` and listens on it, handing launches to `application` while it
    // exists. None when another process holds it (`held` is then true) or it cannot be made (the reason in
    // `error`).
    static std::unique_ptr<RelaunchListener> listen(const std::filesystem::path& folder, std::string_view name,
                                                    NativeApplication& application, bool& held, std::string& error,
                                                    MainLoop& loop = MainLoop::instance());
    ~RelaunchListener();
    RelaunchListener(const RelaunchListener&) = delete;
    RelaunchListener& operator=(const RelaunchListener&) = delete;

private:
    struct Connection {
        FileDescriptor socket;
        std::string message;
        std::chrono::steady_clock::time_point deadline;
    };

    RelaunchListener(FileDescriptor lock, FileDescriptor socket, std::filesystem::path path,
                     NativeApplication& application, MainLoop& loop);
    void poll();
    void accept();
    // Whether another connection may be taken in this second; says once when a flood has to wait.
    bool mayTakeMore();
    // False once the connection is done with, delivered or dropped.
    bool read(Connection& connection);

    FileDescriptor m_lock;
    FileDescriptor m_socket;
    std::filesystem::path m_path;
    events::WatchedPtr<NativeApplication> m_application;
    MainLoop& m_loop;
    MainLoop::ListenerId m_frameListener;
    std::vector<Connection> m_connections;
    // The platform clock's timer when the second of m_taken began.
    double m_secondStart = 0;
    std::size_t m_taken = 0;
    bool m_floodTold = false;
};

} // namespace platform::desktop
