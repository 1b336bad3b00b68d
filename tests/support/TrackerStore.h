#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// The activities' base and a player of the tests' learning platform, as the store's configuration and its
// statements name them.
inline const std::string trackerActivityBase = "https://skerrowin.test/games/skerrowin/";
inline nlohmann::ordered_json trackerActor(const std::string& name) {
    return {{"objectType", "Agent"},
            {"name", name},
            {"account", {{"homePage", "https://platform.skerrowin.test"}, {"name", name}}}};
}

// A statement the store should hold: its verb's id, its object below the activities' base, the object's
// type and its result (null for none).
struct ExpectedStatement {
    std::string verb;
    std::string id;
    std::string type;
    nlohmann::ordered_json result;
};

// Checks the store's statements against `expected`, in order, all by the named player.
inline void expectStatements(const nlohmann::ordered_json& statements, const std::vector<ExpectedStatement>& expected,
                             const std::string& player) {
    ASSERT_EQ(statements.size(), expected.size()) << statements.dump(1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& statement = statements[i];
        EXPECT_EQ(statement.at("actor"), trackerActor(player));
        EXPECT_EQ(statement.at("verb").at("id"), expected[i].verb);
        EXPECT_EQ(statement.at("object").at("id"), trackerActivityBase + expected[i].id);
        EXPECT_EQ(statement.at("object").at("definition").at("type"), expected[i].type);
        EXPECT_EQ(statement.value("result", nlohmann::ordered_json()), expected[i].result);
    }
}

// The tracker page's server and statement store (tests/tracker-page: `npm ci` there first): `node
// server.js` with the given configuration written into `work`, stopped at the end.
class TrackerStore {
public:
    using Json = nlohmann::ordered_json;

    TrackerStore(std::filesystem::path pageFolder, const std::filesystem::path& work, const Json& config)
        : m_pageFolder(std::move(pageFolder)) {
        const auto configFile = work / "store.json";
        std::ofstream(configFile) << config.dump();
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = (m_pageFolder / "server.js").string();
        const std::string configPath = configFile.string();
        char* argv[] = {const_cast<char*>("node"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(configPath.c_str()), nullptr};
        if (posix_spawnp(&m_pid, "node", &actions, nullptr, argv, environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_port = readPort(out[0]);
        ::close(out[0]);
    }
    ~TrackerStore() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    TrackerStore(const TrackerStore&) = delete;
    TrackerStore& operator=(const TrackerStore&) = delete;

    [[nodiscard]] std::optional<int> port() const { return m_port; }
    [[nodiscard]] std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(*m_port) + path;
    }

    // Runs one of the page folder's scripts with `arguments` and parses what it prints; discarded when it
    // prints no JSON.
    [[nodiscard]] Json runScript(const std::string& script, const std::string& arguments) const {
        const std::string command = "node " + (m_pageFolder / script).string() + " " + arguments;
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        std::string text;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
            text += buffer;
        }
        return Json::parse(text, nullptr, false);
    }

private:
    // The first line the server writes: "listening <port>".
    static std::optional<int> readPort(int fd) {
        std::string line;
        pollfd wanted{fd, POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&wanted, 1, 60000) > 0) {
            char c = 0;
            if (::read(fd, &c, 1) != 1) {
                break;
            }
            line += c;
        }
        if (line.rfind("listening ", 0) != 0) {
            return std::nullopt;
        }
        return std::atoi(line.c_str() + 10);
    }

    std::filesystem::path m_pageFolder;
    pid_t m_pid = -1;
    std::optional<int> m_port;
};

} // namespace testsupport
