#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::app {

// How the program runs its stage, read from the command line.
struct RunOptions {
    bool help = false;
    bool headless = false;
    // Stop after that many frames; without it the run ends when the window closes, a headless run when its
    // scripted input has run out, and a headless run without one when the program is interrupted.
    std::optional<std::int64_t> frames;
    // A PNG of the stage after the last frame.
    std::string screenshot;
    // A scripted-input file (see ScriptedInput).
    std::string input;
    // A device script: positions and permission answers (see DeviceScript).
    std::string device;
    // The application folder, the game's content; empty for the one the program was built with.
    std::string content;
    // The launch address, the one positional argument ("skerrowin://play?..."); empty when none was given.
    std::string address;
    int width = 800;
    int height = 600;
    // The virtual clock jumps from frame to frame; the default for headless runs that end by themselves
    // (--frames or --input), so that a run without an end waits between frames.
    bool virtualClock = false;

    // The options in args (without the program name); none, with the reason in error, for anything else.
    static std::optional<RunOptions> parse(std::span<const std::string_view> args, std::string& error);
    // One line per option, for --help.
    static std::string_view usage();
};

} // namespace platform::app
