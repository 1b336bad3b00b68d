#include "platform/net/NavigateToURL.h"

#include "platform/Diagnostics.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/AddressForText.h"
#include "platform/net/AddressPolicy.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

extern char** environ;

namespace platform::net {

namespace {

std::string& opener() {
    static std::string program = "xdg-open";
    return program;
}

// The address as log lines show it: without the credentials, query and fragment, which may carry a
// session's secrets.
std::string shown(std::string_view url) {
    return ecma::inQuotes(addressForText(url));
}

std::optional<std::filesystem::path> findProgram(const std::string& name) {
    const auto runnable = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) {
        return runnable(name) ? std::optional<std::filesystem::path>(name) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / name;
        if (end > 0 && runnable(candidate)) {
            return candidate;
        }
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return std::nullopt;
}

// The opener is watched this long: one that cannot open the page (no browser, or a browser that refuses to
// start) ends within it; one still running has a browser showing the page.
constexpr long watchSteps = 200;
constexpr long watchStepNanoseconds = 20'000'000;

// In the watching child: the opener's exit code once it ends, 0 when it is still running after the watch.
[[noreturn]] void watch(pid_t opener) {
    const timespec step{0, watchStepNanoseconds};
    for (long i = 0; i < watchSteps; ++i) {
        int status = 0;
        const pid_t ended = ::waitpid(opener, &status, WNOHANG);
        if (ended == opener) {
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        if (ended < 0 && errno != EINTR) {
            ::_exit(0);
        }
        ::nanosleep(&step, nullptr);
    }
    ::_exit(0);
}

// Starts the program on its own, so that the browser it opens outlives nothing of ours: a watching child
// waits a moment for the opener to fail, then leaves it to init, and ends with the opener's exit code when it
// failed (127: it could not run), 0 when it opened the page or is still at it. The watching child, or none when
// it could not be made.
std::optional<pid_t> start(const std::filesystem::path& program, const std::string& url) {
    std::string programText = program.string();
    std::string argument = url;
    std::vector<char*> argv{programText.data(), argument.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        const pid_t opener = ::fork();
        if (opener < 0) {
            ::_exit(127);
        }
        if (opener != 0) {
            watch(opener);
        }
        ::setsid();
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) {
            ::_exit(127);
        }
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    return child < 0 ? std::nullopt : std::optional<pid_t>(child);
}

} // namespace

bool navigateToURL(const URLRequest& request, std::string_view) {
    // The browser is handed the address as it reads it, never one it would read otherwise.
    const AddressVerdict verdict = AddressPolicy::judge(AddressUse::systemBrowser, request.url);
    if (verdict.refusal) {
        Diagnostics::write("warning",
                           ecma::formatText("navigateToURL refuses {}: {}", shown(request.url), *verdict.refusal),
                           "browser");
        return false;
    }
    desktop::NativeApplication* application = desktop::NativeApplication::nativeApplication();
    if (application == nullptr || !application->windowed()) {
        Diagnostics::write("info", ecma::formatText("no window: {} is not opened in a browser", shown(request.url)),
                           "browser");
        return false;
    }
    const auto program = findProgram(opener());
    if (!program) {
        Diagnostics::write("error",
                           ecma::formatText("{} cannot be opened: no program {} to open it with", shown(request.url),
                                            ecma::inQuotes(opener())),
                           "browser");
        return false;
    }
    const auto failed = [address = shown(request.url), name = ecma::inQuotes(program->string())](int code) {
        Diagnostics::write(
            "error", ecma::formatText("{} cannot be opened: {} failed with code {}", address, name, code), "browser");
    };
    const auto watcher = start(*program, verdict.address);
    if (!watcher) {
        failed(127);
        return false;
    }
    // xdg-open waits for the browser it starts: watched from the gaps, it holds up no frame of the game.
    application->watchChild(*watcher, [failed](int code) {
        if (code != 0) {
            failed(code);
        }
    });
    return true;
}

void setBrowserOpener(std::string program) {
    opener() = std::move(program);
}

} // namespace platform::net
