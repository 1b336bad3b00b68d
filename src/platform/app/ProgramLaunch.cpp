#include "platform/app/ProgramLaunch.h"

#include "platform/Diagnostics.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/desktop/RelaunchClient.h"
#include "platform/desktop/RelaunchListener.h"
#include "platform/ecma/FormatText.h"

#include <utility>
#include <vector>

namespace platform::app {

using desktop::RelaunchListener;

ProgramLaunch::ProgramLaunch(desktop::NativeApplication& application, std::string name, MainLoop& loop)
    : m_application(application), m_name(std::move(name)), m_loop(loop) {}

ProgramLaunch::~ProgramLaunch() = default;

std::optional<int> ProgramLaunch::begin(const RunOptions& options, std::string& message) {
    std::string error;
    const auto folder = options.headless ? std::nullopt : RelaunchListener::folder(error);
    bool held = false;
    if (folder) {
        m_listener = RelaunchListener::listen(*folder, m_name, m_application, held, error, m_loop);
    }
    if (held) {
        if (!desktop::RelaunchClient::handOver(*folder, m_name, options.address, error)) {
            message = ecma::formatText("this launch cannot reach the running game: {}", error);
            return 1;
        }
        message = "the running game takes this launch";
        return 0;
    }
    if (!m_listener && !options.headless) {
        // Without a desktop session there is no runtime folder to share: nothing is wrong, each launch is a game.
        if (error == RelaunchListener::notSet) {
            Diagnostics::write("info",
                               ecma::formatText("later launches start games of their own: {} (a desktop session "
                                                "sets it to the user's runtime folder)",
                                                error),
                               "invoke");
        } else {
            Diagnostics::write("warning", ecma::formatText("later launches cannot reach this game: {}", error),
                               "invoke");
        }
    }
    m_application.invoke(options.address.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{options.address});
    return std::nullopt;
}

} // namespace platform::app
