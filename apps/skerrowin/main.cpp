#include "game/GameScreens.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/SystemClock.h"
#include "platform/VirtualClock.h"
#include "platform/app/RunOptions.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageRunner.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/ecma/FormatText.h"
#include "platform/text/TextField.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"
#include "quorvent/monitoring/process/LogFile.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/tools/factory/ClassRegistry.h"
#include "quorvent/version/Version.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::ecma::formatText;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

// Logging as the application installs it: a trace processor and the log file of the game's folder.
std::shared_ptr<quorvent::monitoring::process::LogFile> installLogging() {
    using namespace quorvent::monitoring;
    auto logFile = std::make_shared<process::LogFile>("skerrowin");
    std::vector<std::shared_ptr<LogProcessing>> processors{std::make_shared<process::LogTracer>(), logFile};
    auto processing = std::make_shared<process::MultiProcessing>(std::move(processors));
    Monitoring::init(platform::Clock::current().now(), quorvent::version::Version::getVersion().getVersion(),
                     "skerrowin", std::make_shared<impl::FlashMonitoring>(processing));
    return logFile;
}

// A failure of start-up: to the log and to the terminal.
void fail(const std::string& message) {
    Monitoring::log(Criticality::error, message, "init");
    std::fprintf(stderr, "skerrowin: %s\n", message.c_str());
}

// The red version label the game's entry point puts above everything.
void showVersion(platform::display::Stage& stage) {
    const auto& version = quorvent::version::Version::getVersion();
    auto label = std::make_shared<platform::text::TextField>();
    label->setText(version.getVersion() + " - " + version.buildDate);
    label->setAutoSize(platform::text::TextFieldAutoSize::left);
    label->setMouseEnabled(false);
    label->setWidth(stage.stageWidth());
    label->setY(60);
    label->setTextColor(0xFF0000);
    stage.addChild(label);
}

std::optional<platform::app::ScriptedInput> loadScript(const std::string& path) {
    if (path.empty()) {
        return platform::app::ScriptedInput();
    }
    std::vector<std::string> errors;
    auto script = platform::app::ScriptedInput::load(path, errors);
    for (const std::string& error : errors) {
        fail("scripted input: " + error);
    }
    return errors.empty() ? script : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = platform::app::RunOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "skerrowin: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("Usage: skerrowin [options]\n%s", std::string(platform::app::RunOptions::usage()).c_str());
        return 0;
    }
    if (options->virtualClock) {
        platform::Clock::use(std::make_shared<platform::VirtualClock>(platform::SystemClock().now()));
    }

    platform::Folders::setApplicationName("skerrowin");
    auto logFile = installLogging();
    quorvent::scripts::ScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    const auto& version = quorvent::version::Version::getVersion();
    std::printf("%s - %s\n", version.getVersion().c_str(), version.buildDate.c_str());
    if (logFile->isInit()) {
        std::printf("%s\n", logFile->getLogFile().c_str());
    } else {
        std::fprintf(stderr, "no log file: the documents folder could not be written\n");
    }

    auto script = loadScript(options->input);
    if (!script) {
        return 2;
    }
    auto stage = std::make_shared<platform::display::Stage>();
    stage->setAlign(platform::display::StageAlign::TOP_LEFT);
    stage->setScaleMode(platform::display::StageScaleMode::NO_SCALE);
    stage->setSize(options->width, options->height);
    const GameScreens screens;
    // Above the layers.
    showVersion(*stage);

    std::unique_ptr<platform::app::Window> window;
    if (!options->headless) {
        window = platform::app::Window::open("Skerrowin", options->width, options->height, error);
        if (!window) {
            fail("no window (" + error + "); --headless runs without one");
            return 1;
        }
    }
    platform::app::StageRunner runner(*stage, platform::MainLoop::instance(), window.get());
    runner.setScript(std::move(*script));
    const auto result = runner.run(options->frames, options->screenshot);
    if (result.undelivered > 0) {
        Monitoring::log(Criticality::warning,
                        formatText("{} scripted input events came after the last frame", result.undelivered), "init");
    }
    if (!result.error.empty()) {
        fail("no screenshot: " + result.error);
        return 1;
    }
    return 0;
}
