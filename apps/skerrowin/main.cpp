#include "game/GameProgram.h"
#include "platform/app/RunOptions.h"
#include "platform/ecma/PrintableText.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = platform::app::RunOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "skerrowin: %s\n", platform::ecma::printableText(error).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("Usage: skerrowin [options] [address]\n%s%s",
                    std::string(platform::app::RunOptions::usage()).c_str(),
                    "Play: click the ground to walk there and the guard to talk to him; click to go on and pick "
                    "an answer; the key he tells you of opens the way down to the cellar.\n");
        return 0;
    }
    const std::filesystem::path content = options->content.empty() ? SKERROWIN_CONTENT : options->content;
    std::error_code failure;
    const auto folder = std::filesystem::absolute(content, failure);
    return GameProgram(*options, failure ? content : folder).run();
}
