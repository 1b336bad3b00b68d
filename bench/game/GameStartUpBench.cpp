// From process start to the first drawn frame of the sample world's first scene: the game program spawned
// headless, timed until it reports that play has begun (after that frame was drawn), then ended. The floor,
// run in turns with it: the same program spawned with --help, timed until it exits, which is the cost of
// starting the process at all (loading its libraries, static data).
#include "support/TempHome.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::string_view playing = "playing from frame";

// The program with its arguments, its output read until the marker (or its end); whether the marker came.
// The program is ended once the marker has come.
bool spawnUntil(const std::vector<std::string>& arguments, std::optional<std::string_view> marker) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    bool found = false;
    std::string output;
    char buffer[4096];
    while (failure == 0 && !found) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
        found = marker && output.find(*marker) != std::string::npos;
    }
    ::close(pipe[0]);
    if (failure != 0) {
        return false;
    }
    if (found) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return found || !marker;
}

// clock: 0 virtual (frames follow each other without waiting), 1 real (frames paced at 60 per second, as
// a player sees them).
void gameStartUp(benchmark::State& state) {
    const testsupport::TempHome home;
    const bool realClock = state.range(0) == 1;
    const std::vector<std::string> game{SKERROWIN_PROGRAM, "--headless", "--clock", realClock ? "real" : "virtual",
                                        "--frames",        "100000"};
    const std::vector<std::string> floor{SKERROWIN_PROGRAM, "--help"};
    benchsupport::Turns turns;
    bool reached = true;
    for (auto _ : state) {
        state.SetIterationTime(
            turns.run([&] { reached = spawnUntil(game, playing) && reached; }, [&] { spawnUntil(floor, {}); }));
    }
    if (!reached) {
        state.SkipWithError("the game never reported play");
        return;
    }
    state.counters["x_floor"] = turns.ratio();
}

BENCHMARK(gameStartUp)->ArgName("real_clock")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
