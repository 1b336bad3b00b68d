#pragma once

#include "platform/MainLoop.h"
#include "platform/app/RunOptions.h"
#include "platform/desktop/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::app {

// How one launch of the program begins. Its launch address (the positional argument) becomes the
// application's first launch. A windowed game is the player's one game: the first launch listens for the later
// ones, and a later one hands its address to the game that runs and ends. Headless runs keep to themselves.
class ProgramLaunch {
public:
    // `name` names the door in the player's runtime folder.
    ProgramLaunch(desktop::NativeApplication& application, std::string name, MainLoop& loop = MainLoop::instance());
    ~ProgramLaunch();
    ProgramLaunch(const ProgramLaunch&) = delete;
    ProgramLaunch& operator=(const ProgramLaunch&) = delete;

    // None when this launch is the game and goes on; otherwise the exit code, with what to tell the player in
    // `message`: 0 when the running game took the launch, 1 when it could not be reached.
    std::optional<int> begin(const RunOptions& options, std::string& message);

private:
    desktop::NativeApplication& m_application;
    std::string m_name;
    MainLoop& m_loop;
    std::unique_ptr<desktop::RelaunchListener> m_listener;
};

} // namespace platform::app
