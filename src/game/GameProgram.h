#pragma once

#include "game/Fwd.h"
#include "platform/app/Fwd.h"
#include "platform/app/RunOptions.h"
#include "platform/desktop/Fwd.h"
#include "platform/display/Fwd.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The game program, host of the application: logging to the trace and the game's log file, the game's script
// classes, the stage with the application and its version label (`Main`), then the frames in a window or
// headless until the run ends.
class GameProgram {
public:
    // The application folder holds the game's files (scenario, levels, models).
    GameProgram(platform::app::RunOptions options, std::filesystem::path applicationFolder);

    // The process's exit code: the game's own (NativeApplication::exit), otherwise 0; 1 when the game could not
    // start, the window or a screenshot failed, a scripted page event's page never came or a later launch could
    // not reach the running game; 2 for unreadable scripted input.
    int run();

private:
    // A failure of start-up: to the log and to the terminal.
    static void fail(const std::string& message);
    std::optional<platform::app::ScriptedInput> loadScript() const;
    // Makes the device follow the --device script, if any, with its bad lines in badLines; false when it
    // cannot be read.
    bool playDeviceScript(std::vector<std::string>& badLines) const;
    // The frames, in a window or headless; the exit code (the game's own when it exits).
    int play(platform::display::Stage& stage, const Application& application,
             platform::desktop::NativeApplication& nativeApplication, platform::app::ScriptedInput script) const;

    platform::app::RunOptions m_options;
    std::filesystem::path m_applicationFolder;
};
