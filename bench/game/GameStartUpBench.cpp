// From process start to the first drawn frame of the sample world's first scene: the game program spawned
// headless, timed until it reports that play has begun (after that frame was drawn), then ended, with a
// fresh home each run (cold) or one whose device cache is filled (warm). The floor, run in turns with it:
// the same program spawned with --help, timed until it exits, which is the cost of starting the process
// at all (loading its libraries, static data), also reported in milliseconds beside the start's own time.
// Also reported: the frame play began in and the shared libraries the game had loaded by then.
#include "support/TempHome.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::string_view playing = "playing from frame";

// What a spawned run showed: whether the marker came, the frame number after it, and the shared
// libraries the process had mapped by then.
struct Spawned {
    bool found = false;
    double frame = 0;
    double libraries = 0;
};

// Distinct shared objects mapped into the process (the program's own file left out).
double sharedLibrariesOf(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    return static_cast<double>(libraries.size());
}

// The program with its arguments, its output read until the marker (or its end). The program is ended once
// the marker has come.
Spawned spawnUntil(const std::vector<std::string>& arguments, std::optional<std::string_view> marker) {
    Spawned spawned;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return spawned;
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
    std::string output;
    char buffer[4096];
    std::size_t at = std::string::npos;
    // Up to the end of the marker's line, which holds the frame.
    while (failure == 0 && (at == std::string::npos || output.find('\n', at) == std::string::npos)) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
        at = marker ? output.find(*marker) : std::string::npos;
    }
    ::close(pipe[0]);
    if (failure != 0) {
        return spawned;
    }
    spawned.found = at != std::string::npos;
    if (spawned.found) {
        spawned.libraries = sharedLibrariesOf(child);
        spawned.frame = std::strtod(output.c_str() + at + marker->size(), nullptr);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    spawned.found = spawned.found || !marker;
    return spawned;
}

// clock: 0 virtual (frames follow each other without waiting), 1 real (frames paced at 60 per second, as
// a player sees them). warm: 0 a fresh home for every run (the device cache fills during the run), 1 one
// home whose cache a run before the measured ones filled.
void gameStartUp(benchmark::State& state) {
    const bool realClock = state.range(0) == 1;
    const bool warm = state.range(1) == 1;
    const std::vector<std::string> game{SKERROWIN_PROGRAM, "--headless", "--clock", realClock ? "real" : "virtual",
                                        "--frames",        "100000"};
    const std::vector<std::string> floor{SKERROWIN_PROGRAM, "--help"};
    std::optional<testsupport::TempHome> home;
    if (warm) {
        home.emplace();
        spawnUntil(game, playing);
    }
    benchsupport::Turns turns;
    bool reached = true;
    double frames = 0;
    double libraries = 0;
    for (auto _ : state) {
        if (!warm) {
            home.reset();
            home.emplace();
        }
        Spawned run;
        state.SetIterationTime(turns.run([&] { run = spawnUntil(game, playing); }, [&] { spawnUntil(floor, {}); }));
        reached = reached && run.found;
        frames += run.frame;
        libraries += run.libraries;
    }
    if (!reached) {
        state.SkipWithError("the game never reported play");
        return;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["x_floor"] = turns.ratio();
    state.counters["help_ms"] = turns.floorSeconds() * 1000 / runs;
    state.counters["play_frame"] = frames / runs;
    state.counters["shared_libraries"] = libraries / runs;
}

BENCHMARK(gameStartUp)
    ->ArgNames({"real_clock", "warm"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
