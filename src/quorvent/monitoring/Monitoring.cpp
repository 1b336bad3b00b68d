#include "quorvent/monitoring/Monitoring.h"

#include "platform/Diagnostics.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/LogText.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"

#include <string>

namespace quorvent::monitoring {

namespace {
std::shared_ptr<impl::BaseMonitoring>& installed() {
    static std::shared_ptr<impl::BaseMonitoring> implementation;
    return implementation;
}

// The platform's own lines join the log, with the platform's call site as their position.
void takePlatformLines() {
    platform::Diagnostics::setSink(
        [](std::string_view level, std::string_view text, std::string_view area, const char* file, int line,
           const char* function) { Monitoring::log(level, text, area, "", "", PosInfos(file, line, function)); });
}
} // namespace

void Monitoring::init(double startTime, std::string_view version, std::string_view name,
                      std::shared_ptr<impl::BaseMonitoring> impl) {
    auto& current = installed();
    if (current) {
        current->log(Criticality::warning, "Initialize log implementationconnection, again.", "log", "boot",
                     std::nullopt, PosInfos());
    }
    current = impl ? std::move(impl) : createDefaultImpl();
    current->init(startTime, version, name);
    current->log(Criticality::info, "initialize log connection.", "log", "boot", std::nullopt, PosInfos());
    takePlatformLines();
}

void Monitoring::setVersion(std::string_view version) {
    if (auto& current = installed()) {
        current->setVersion(version);
    }
}

void Monitoring::setName(std::string_view name) {
    if (auto& current = installed()) {
        current->setName(name);
    }
}

void Monitoring::log(std::string_view criticality, std::string_view message, std::string_view flag1,
                     std::string_view flag2, std::string_view flag3, PosInfos pos) {
    if (auto& current = installed()) {
        if (message.size() <= LogText::maxQuotedBytes) {
            current->log(criticality, message, flag1, flag2, flag3, pos);
            return;
        }
        const std::string cut = LogText::cutLongQuotes(message);
        current->log(criticality, cut, flag1, flag2, flag3, pos);
    }
}

const std::shared_ptr<impl::BaseMonitoring>& Monitoring::getImpl() {
    return installed();
}

std::shared_ptr<impl::BaseMonitoring> Monitoring::createDefaultImpl() {
    return std::make_shared<impl::FlashMonitoring>();
}

void Monitoring::reset() {
    installed().reset();
    platform::Diagnostics::setSink({});
}

} // namespace quorvent::monitoring
