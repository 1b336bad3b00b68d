#include "game/GameProgram.h"
#include "platform/app/RunOptions.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = platform::app::RunOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "skerrowin: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("Usage: skerrowin [options] [address]\n%s%s",
                    std::string(platform::app::RunOptions::usage()).c_str(),
                    "Play: click the ground to walk there, click the guard to run its Click trigger; the key leads "
                    "down to the cellar.\n");
        return 0;
    }
    // Relative addresses of the game are read against the folder, wherever the program runs from.
    const std::filesystem::path content = options->content.empty() ? std::filesystem::path(SKERROWIN_CONTENT)
                                                                   : std::filesystem::absolute(options->content);
    return GameProgram(*options, content).run();
}
