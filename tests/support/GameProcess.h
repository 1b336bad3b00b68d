#pragma once

#include "platform/MainLoop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// One run of the game program (the build's, or a copy of it) in a process of its own, in `folder`, its output
// (the log on the error stream, and the standard output) read as it comes. Whatever still runs at the end is
// stopped.
class GameProcess {
public:
    static constexpr std::chrono::seconds defaultLimit{60};

    GameProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::filesystem::path& program = SKERROWIN_PROGRAM)
        : m_logs(folder / "documents" / "skerrowin") {
        std::filesystem::create_directories(folder);
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        // The game's home is its folder: its log file is its own.
        std::vector<std::string> variables{"QUORVENT_HOME=" + folder.string()};
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!std::string_view(*variable).starts_with("QUORVENT_HOME=")) {
                variables.emplace_back(*variable);
            }
        }
        std::vector<char*> envp;
        for (auto& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            if (::chdir(folder.c_str()) == 0) {
                ::execve(argv[0], argv.data(), envp.data());
            }
            ::_exit(127);
        }
        ::close(fds[1]);
        m_output = fds[0];
        ::fcntl(m_output, F_SETFL, O_NONBLOCK);
    }
    ~GameProcess() {
        if (!m_status && m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) {
            ::close(m_output);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Serves the test's loop (and so its server) until `done` holds or the program has ended; false when
    // neither came within the time. The limit is generous: a sanitized game among a full parallel run can take
    // twenty seconds to start, and waiting only costs time when the test fails anyway.
    bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = defaultLimit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            platform::MainLoop::instance().runFrame();
            read();
            if (done()) {
                return true;
            }
            if (ended()) {
                read();
                return done();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // In the output or the log file.
    bool shows(const std::string& text) const {
        return m_text.find(text) != std::string::npos || m_log.find(text) != std::string::npos;
    }
    bool waitForText(const std::string& text, std::chrono::seconds limit = defaultLimit) {
        return waitFor([&] { return shows(text); }, limit);
    }
    // Whether the log file holds an entry of that criticality whose message is exactly `message` (entries read
    // "[time][criticality] at [file][l.line] : message", one a line, a line break of a quoted value written "\n",
    // its backslash "\\").
    bool logs(const std::string& criticality, const std::string& message) const {
        const std::string head = "][" + criticality + "] at [";
        for (auto at = m_log.find(head); at != std::string::npos; at = m_log.find(head, at + 1)) {
            const auto start = m_log.find("] : ", at + head.size());
            if (start == std::string::npos) {
                return false;
            }
            const auto end = m_log.find('\n', start);
            const auto text = m_log.substr(start + 4, (end == std::string::npos ? m_log.size() : end) - start - 4);
            if (text == message) {
                return true;
            }
        }
        return false;
    }
    // The exit status once ended.
    std::optional<int> status() const { return m_status; }
    pid_t pid() const { return m_pid; }
    const std::string& output() const { return m_text; }
    const std::string& log() const { return m_log; }

private:
    void read() {
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(m_output, buffer, sizeof buffer)) > 0) {
            m_text.append(buffer, static_cast<std::size_t>(count));
        }
        std::error_code failure;
        for (const auto& entry : std::filesystem::directory_iterator(m_logs, failure)) {
            std::ifstream file(entry.path(), std::ios::binary);
            m_log.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    bool ended() {
        int status = 0;
        if (m_status || m_pid <= 0) {
            return true;
        }
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return m_status.has_value();
    }

    std::filesystem::path m_logs;
    std::string m_log;
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_text;
    std::optional<int> m_status;
};

} // namespace testsupport
