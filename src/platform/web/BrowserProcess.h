#pragma once

#include "platform/FileDescriptor.h"
#include "platform/web/Fwd.h"

#include <sys/types.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// Where the browser reads the application's origin from: the port of our server on the loopback address and the
// digest of its certificate's key (OriginServer); no port, nowhere.
struct OriginRoute {
    std::uint16_t port = 0;
    std::string keyDigest;
};

// One run of the web browser program, driven over its DevTools pipe, started with a fresh profile folder of its own
// and the flags that keep it from reaching out by itself (no sync, no component updates, no background networking,
// no WebRTC over UDP). It draws its pages in windows of a private display of its own (PrivateDisplay), which we
// read them from (DisplayConnection), and never sees the player's display; where that display cannot start, it
// runs headless, without any display. It runs in a process group of its own, which end() kills whole before it
// ends the display and removes the profile folder; it is killed as well when our program dies, and ended at a
// normal exit. The profile folder holds the browser's temporary folder and home folder too, so that nothing it
// writes lies outside it, and its name tells which run of our program made it, so that a later run removes what a
// killed one left, the files of its display too.
class BrowserProcess {
public:
    // Profile folders are named with it, the owner's process id and start, and a unique ending. Short: the
    // browser's sockets live below it, and their paths may not be longer than 107 bytes.
    static constexpr std::string_view profilePrefix = "qvbrowser-";

    // The browser program: a path, or a name looked up in PATH; "chromium" at first.
    static void setCommand(std::string command);
    static const std::string& command();
    // The program the command names, when it exists and may be run.
    static std::optional<std::filesystem::path> findProgram();

    // The flags every browser of ours runs with, but its pipe, its profile and its window: drawing on a display of
    // its own or headless.
    static std::vector<std::string> flags(bool onDisplay, const OriginRoute& origin = {});
    // Whether browsers run in their sandbox: not for the superuser, whom the browser refuses it, nor where
    // the system does not give a process a user namespace of its own.
    static bool sandboxed();
    // Removes the profile folders in the temporary folder whose owner process is gone; the first start of a
    // run does it.
    static void sweepProfiles();

    // Null, with the reason, when the program could not be run.
    static std::unique_ptr<BrowserProcess> start(std::string& reason, const OriginRoute& origin = {});
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Our connection to the private display the browser draws its pages on; none when it runs headless.
    [[nodiscard]] std::weak_ptr<DisplayConnection> display() const { return m_connection; }
    // Closes our connection to its display, on the thread that used it: Xlib waits for ever to close a connection
    // lost on another thread.
    void closeDisplay() { m_connection.reset(); }
    // Why the browser runs headless; empty when it has its display.
    [[nodiscard]] const std::string& headlessBecause() const { return m_headlessBecause; }
    // Our end of the DevTools pipe, handed over once.
    FileDescriptor takePipe() { return std::move(m_pipe); }
    // Whether the browser has ended, with how in `how`, and `killed` when a signal another program sends to end a
    // process ended it; it is left for end() to collect.
    bool exited(std::string& how, bool& killed) const;
    // Kills the browser and everything it started, waits for it and removes the profile folder. Done once.
    void end();

    // Ends every browser still running; our program does it at exit.
    static void endAll();

private:
    // The display, its connection, and why there are none.
    struct Display {
        std::unique_ptr<PrivateDisplay> server;
        std::shared_ptr<DisplayConnection> connection;
        std::string refusal;
    };

    BrowserProcess(pid_t pid, FileDescriptor pipe, std::filesystem::path profile, Display display);
    static Display startDisplay(const std::filesystem::path& profile);

    pid_t m_pid;
    pid_t m_starter;
    FileDescriptor m_pipe;
    std::filesystem::path m_profile;
    std::unique_ptr<PrivateDisplay> m_server;
    std::shared_ptr<DisplayConnection> m_connection;
    std::string m_headlessBecause;
    bool m_ended = false;
};

} // namespace platform::web
