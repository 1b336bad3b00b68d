/*
 * Takes the program from its options to an exit code. run() sets the process-wide state in order
 * (clock, folders, logging, class registries, machine settings), since the later steps read it,
 * then builds the stage and the application. play() runs the frames on them, with or without a
 * window, and turns the way they ended into the code. A failing step reports through fail() and
 * mostly returns at once, but an absent content folder is only reported and the start goes on.
 */
#include "game/GameProgram.h"

#include "game/Application.h"
#include "game/GameScriptClasses.h"
#include "game/MachineSettings.h"
#include "game/Main.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/tracker/TrackerEnums.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/StoragePermission.h"
#include "platform/SystemClock.h"
#include "platform/VirtualClock.h"
#include "platform/app/DeviceScript.h"
#include "platform/app/EndingSignals.h"
#include "platform/app/ProgramLaunch.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/app/Window.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/PrintableText.h"
#include "platform/media/PageDialogView.h"
#include "platform/text/TextLayout.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"
#include "quorvent/monitoring/process/LogFile.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "quorvent/version/Version.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

namespace {

// A page's dialogs look like the game's own pages (content/pages/pages.css), not like another program's.
void setPageDialogLook() {
    platform::media::PageDialogView::setLook({.font = "DejaVu Sans",
                                              .veil = 0x99000000,
                                              .panel = 0x2A3850,
                                              .text = 0xF4F1E8,
                                              .accent = 0xF0C020,
                                              .onAccent = 0x1F2A3A,
                                              .field = 0x1F2A3A});
}

// Logging as the application installs it: a trace processor and the log file of the game's folder.
std::shared_ptr<quorvent::monitoring::process::LogFile> installLogging() {
    using namespace quorvent::monitoring;
    // The same log file object is one of the processors and the return value, so run() can ask
    // afterwards whether it opened and where it lies.
    auto logFile = std::make_shared<process::LogFile>("skerrowin");
    std::vector<std::shared_ptr<LogProcessing>> processors{std::make_shared<process::LogTracer>(), logFile};
    auto processing = std::make_shared<process::MultiProcessing>(std::move(processors));
    // The start time is read from the current clock, so a virtual clock must be installed before
    // this call.
    Monitoring::init(platform::Clock::current().now(), quorvent::version::Version::getVersion().getVersion(),
                     "skerrowin", std::make_shared<impl::FlashMonitoring>(processing));
    return logFile;
}

// Why the log file is not open at the start: it opens only once the file system may be used.
const char* noLogFileReason() {
    // Asked only when the log file did not open, which is why a granted permission leaves the
    // folder itself as the reason. Any status other than the two named falls to the default.
    switch (platform::StoragePermission::status()) {
        case platform::PermissionStatus::granted:
            return "no log file: the documents folder could not be written";
        case platform::PermissionStatus::unknown:
            return "no log file yet: the use of the file system is still asked";
        default:
            return "no log file: the file system may not be used";
    }
}

} // namespace

GameProgram::GameProgram(platform::app::RunOptions options, std::filesystem::path applicationFolder)
    : m_options(std::move(options)), m_applicationFolder(std::move(applicationFolder)) {}

// The log takes the message as it is, while the terminal gets it through printableText().
void GameProgram::fail(const std::string& message) {
    Monitoring::log(Criticality::error, message, "init");
    std::fprintf(stderr, "skerrowin: %s\n", platform::ecma::printableText(message).c_str());
}

// Without an input option the result is an empty script, not nullopt, so run() can take nullopt
// for failure alone. One error refuses the whole script, but each is reported first: a file with
// two errors gives two messages, then exit code 2.
std::optional<platform::app::ScriptedInput> GameProgram::loadScript() const {
    if (m_options.input.empty()) {
        return platform::app::ScriptedInput();
    }
    std::vector<std::string> errors;
    auto script = platform::app::ScriptedInput::load(m_options.input, errors);
    for (const std::string& error : errors) {
        fail(formatText("scripted input: {}", error));
    }
    return errors.empty() ? script : std::nullopt;
}

bool GameProgram::playDeviceScript(std::vector<std::string>& badLines) const {
    if (m_options.device.empty()) {
        return true;
    }
    // Bad lines do not by themselves refuse the device script: if load() still returns one, it is
    // played and run() logs the lines later. When load() returns nothing, the first entry of
    // badLines is the reason shown, so the list must not be empty then.
    const auto script = platform::app::DeviceScript::load(m_options.device, badLines);
    if (!script) {
        fail(formatText("device script: {}", badLines.front()));
        return false;
    }
    script->play();
    return true;
}

int GameProgram::run() {
    // The virtual clock starts from the system's present time. It is put in place before anything
    // else, so that logging takes its start time from it too.
    if (m_options.virtualClock) {
        platform::Clock::use(std::make_shared<platform::VirtualClock>(platform::SystemClock().now()));
    }
    platform::Folders::setApplicationName("skerrowin");
    platform::Folders::setApplication(m_applicationFolder);
    setPageDialogLook();
    platform::desktop::NativeApplication nativeApplication;
    platform::app::ProgramLaunch launch(nativeApplication, "skerrowin");
    std::string launchMessage;
    // The test is whether begin() gave a code at all, so a code of 0 also ends the program here,
    // with its message on stdout; other codes send it to stderr. Without a code the start goes on.
    if (const auto code = launch.begin(m_options, launchMessage)) {
        std::fprintf(*code == 0 ? stdout : stderr, "%s\n", platform::ecma::printableText(launchMessage).c_str());
        return *code;
    }
    // The fonts' set-up runs beside the rest of the start, up to the first text drawn.
    platform::text::TextLayout::prepare();
    // Before logging: a refused file system keeps the log file closed.
    std::vector<std::string> badDeviceLines;
    if (!playDeviceScript(badDeviceLines)) {
        return 2;
    }
    auto logFile = installLogging();
    // These lines were collected before Monitoring was set up and could not be logged until now.
    for (const std::string& line : badDeviceLines) {
        Monitoring::log(Criticality::warning, formatText("device script: {}", line), "init");
    }
    // The registries are filled before Main::main() makes the application, so that the names are
    // known to whatever it starts. The symbol classes share the registry with the script classes,
    // while the enums have their own.
    GameScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    tracker::TrackerEnums::registerAll(quorvent::scripts::enums::EnumTypes::global());
    skerrowin::fla::SymbolClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    const auto& version = quorvent::version::Version::getVersion();
    std::printf("%s - %s\n", version.getVersion().c_str(), version.buildDate.c_str());
    if (logFile->isInit()) {
        std::printf("%s\n", platform::ecma::printableText(logFile->getLogFile().string()).c_str());
    } else {
        std::fprintf(stderr, "%s\n", noLogFileReason());
    }
    // Named once, as every file of the game fails to load after it.
    std::error_code failure;
    // This overload reports through the error code instead of throwing, so a folder that cannot be
    // examined gives false and counts as absent.
    if (!std::filesystem::is_directory(m_applicationFolder, failure)) {
        fail(formatText("the game's content folder {} is not there; --content FOLDER names another",
                        platform::ecma::inQuotes(m_applicationFolder.string())));
    }

    // Read before the stage and the application exist, so an unreadable script ends the run with 2
    // before a window opens.
    auto script = loadScript();
    if (!script) {
        return 2;
    }
    auto stage = std::make_shared<platform::display::Stage>();
    stage->setAlign(platform::display::StageAlign::TOP_LEFT);
    stage->setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    // A window wider or taller than the scene's design shows the letterbox's black around it, not white.
    stage->setColor(0x000000);
    // The stage needs its size before Main::main(), as the game's engine is to be made on a stage
    // that already has one.
    stage->setSize(m_options.width, m_options.height);
    MachineSettings::setCurrent(MachineSettings::forContent(m_applicationFolder));
    const auto application = Main::main(*stage);
    const int code = play(*stage, *application, nativeApplication, std::move(*script));
    // The application goes before the stage, which would otherwise drop it while going itself.
    stage->removeChild(application.get());
    return code;
}

// The code is decided in a fixed order: signal, script error, screenshot error, the game's own
// exit code, failure to start, and 0 last. So if the game exits with 3 and the screenshot fails as
// well, the result is 1.
int GameProgram::play(platform::display::Stage& stage, const Application& application,
                      platform::desktop::NativeApplication& nativeApplication,
                      platform::app::ScriptedInput script) const {
    std::unique_ptr<platform::app::Window> window;
    if (!m_options.headless) {
        std::string error;
        window = platform::app::Window::open("Skerrowin", m_options.width, m_options.height, error);
        if (!window) {
            fail(formatText("no window ({}); --headless runs without one", error));
            return 1;
        }
        nativeApplication.setWindowed(true);
    }
    // When headless the window pointer is null, and the runner works on the stage and the main
    // loop alone.
    platform::app::StageRunner runner(stage, platform::MainLoop::instance(), window.get());
    // The handler only stops the runner and ignores its argument, because the code is read from
    // nativeApplication.exitCode() at the end.
    nativeApplication.setExitHandler([&runner](int) { runner.stop(); });
    std::optional<int> signalled;
    const platform::app::EndingSignals signals(platform::MainLoop::instance(), [&](int signal) {
        Monitoring::log(Criticality::info,
                        formatText("The game ends on a signal ({})", platform::app::EndingSignals::nameOf(signal)),
                        "init");
        // Kept for after the loop: stopping the runner lets run() return, and the exit code is
        // worked out there instead of in the handler.
        signalled = signal;
        runner.stop();
    });
    // The game may have ended during its start.
    if (const auto code = nativeApplication.exitCode()) {
        // The application was made before the exit handler was set, so an exit during its start
        // had no runner to stop. It is caught here, and no frame is run.
        return *code;
    }
    runner.setScript(std::move(script));
    // The script's pointer positions are the design's, wherever the window puts it.
    runner.setScriptFrame({Application::screenUtilityWidth, Application::screenUtilityHeigth});
    // A mark for whoever waits for play to begin (the start-up benchmark).
    runner.setFrameShown([&application, announced = false](std::int64_t frames) mutable {
        // The flag lives in the mutable lambda and so lasts from frame to frame, which keeps the
        // mark to a single line.
        if (!announced && application.playing()) {
            announced = true;
            std::printf("playing from frame %lld\n", static_cast<long long>(frames));
            // Output to a pipe or a file is buffered, so without the flush whoever waits for the
            // mark could see it much later.
            std::fflush(stdout);
        }
    });
    const auto result = runner.run(m_options.frames, m_options.screenshot);
    // Only a warning: events left over do not change the exit code.
    if (result.undelivered > 0) {
        Monitoring::log(Criticality::warning,
                        formatText("{} scripted input events came after the last frame", result.undelivered), "init");
    }
    if (result.closed) {
        Monitoring::log(Criticality::info, "The player closed the window: the game ends", "init");
    }
    // As the shell tells a program the signal ended; a game that could not start has failed all the same.
    if (signalled) {
        // The shell's convention is 128 plus the signal's number, so SIGINT (2) gives 130 and
        // SIGTERM (15) gives 143. Returning here also means that script and screenshot errors are
        // not reported after a signal.
        return application.startFailure() ? 1 : 128 + *signalled;
    }
    // Checked before the screenshot, so when both went wrong only the script error is reported.
    if (!result.scriptError.empty()) {
        fail(formatText("scripted input: {}", result.scriptError));
        for (const std::string& line : result.scriptAccount) {
            fail(formatText("scripted input: {}", line));
        }
        return 1;
    }
    if (!result.error.empty()) {
        fail(formatText("no screenshot: {}", result.error));
        return 1;
    }
    // A game that could not start has failed, however long it went on showing why.
    return nativeApplication.exitCode().value_or(application.startFailure() ? 1 : 0);
}
