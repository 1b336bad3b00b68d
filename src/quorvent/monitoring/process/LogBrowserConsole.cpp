#include "quorvent/monitoring/process/LogBrowserConsole.h"

#include "platform/ExternalInterface.h"
#include "quorvent/monitoring/Criticality.h"

namespace quorvent::monitoring::process {

namespace {
std::string_view consoleFunction(std::string_view criticality) {
    if (criticality == Criticality::critical || criticality == Criticality::error) {
        return "console.error";
    }
    if (criticality == Criticality::info || criticality == Criticality::verbose) {
        return "console.info";
    }
    if (criticality == Criticality::warning) {
        return "console.warn";
    }
    return "console.log";
}
} // namespace

void LogBrowserConsole::process(const LogData& data) {
    if (platform::ExternalInterface::available()) {
        platform::ExternalInterface::call(consoleFunction(data.criticality), data.toString());
    }
}

void LogBrowserConsole::init() {}

} // namespace quorvent::monitoring::process
