#include "platform/Clock.h"
#include "platform/Folders.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"
#include "quorvent/monitoring/process/LogFile.h"
#include "quorvent/monitoring/process/LogTracer.h"
#include "quorvent/monitoring/process/MultiProcessing.h"
#include "quorvent/version/Version.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {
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
} // namespace

int main() {
    platform::Folders::setApplicationName("skerrowin");
    auto logFile = installLogging();
    const auto& version = quorvent::version::Version::getVersion();
    std::printf("%s - %s\n", version.getVersion().c_str(), version.buildDate.c_str());
    if (logFile->isInit()) {
        std::printf("%s\n", logFile->getLogFile().c_str());
    } else {
        std::fprintf(stderr, "no log file: the documents folder could not be written\n");
    }
    return 0;
}
