#pragma once

#include <sys/types.h>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform::web {

// The X display a browser draws its pages on where the player sees nothing of it: a virtual display server
// (Xvfb) of ours, started for one browser and ended with it, on a display number of its own, reachable only
// through its local sockets and only with its cookie, which lies in a file of the browser's profile folder (its
// authority). A display's number is noted in that folder too, so that a later run removes the files the server
// leaves in the system's temporary folder (its socket) when our program was killed with it.
class PrivateDisplay {
public:
    // The size of its screen, as a headless browser's.
    static constexpr int width = 800;
    static constexpr int height = 600;

    // The display server program: a path, or a name looked up in PATH; "Xvfb" at first.
    static void setCommand(std::string command);
    static const std::string& command();

    // Starts a display server, its authority and its note in `folder`; null, with the reason, when it did not
    // start within a few seconds.
    static std::unique_ptr<PrivateDisplay> start(const std::filesystem::path& folder, std::string& reason);
    // Removes the socket (and lock) of the display noted in `folder` when no server takes clients there any more.
    static void sweep(const std::filesystem::path& folder);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":<number>".
    [[nodiscard]] std::string name() const;
    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] const std::filesystem::path& authority() const { return m_authority; }
    // The cookie (MIT-MAGIC-COOKIE-1) a client gives to connect.
    [[nodiscard]] const std::string& cookie() const { return m_cookie; }
    // Kills the server, waits for it and removes its files. Done once, and only by the program that started it (a
    // copy of it made by fork() leaves it alone).
    void end();

private:
    PrivateDisplay(pid_t pid, int number, std::filesystem::path authority, std::string cookie);

    pid_t m_pid;
    pid_t m_starter;
    int m_number;
    std::filesystem::path m_authority;
    std::string m_cookie;
    bool m_ended = false;
};

} // namespace platform::web
