#include "game/GameProgram.h"
#include "platform/app/RunOptions.h"
#include "platform/ecma/PrintableText.h"
#include "platform/web/LifeThread.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The content lies in share/skerrowin beside the folder the program itself lies in, as the system names that
// (not as it was started): /usr/share/skerrowin for /usr/bin/skerrowin, wherever a package was unpacked. In the
// build tree, the link there is followed, so that a build's runs play its content folder itself.
std::filesystem::path contentBesideProgram(std::error_code& failure) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        return {};
    }
    return std::filesystem::weakly_canonical(program.parent_path().parent_path() / "share" / "skerrowin", failure);
}

} // namespace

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
    std::error_code failure;
    const std::filesystem::path content =
        options->content.empty() ? contentBesideProgram(failure) : std::filesystem::path(options->content);
    if (failure) {
        std::fprintf(stderr,
                     "skerrowin: the content beside the program cannot be found (%s); name it with --content "
                     "FOLDER\n",
                     failure.message().c_str());
        return 1;
    }
    const auto folder = std::filesystem::absolute(content, failure);
    const int code = GameProgram(*options, failure ? content : folder).run();
    // Browsers still starting or ending use what the program's exit destroys.
    platform::web::LifeThread::instance().finish();
    return code;
}
