#include "quorvent/monitoring/Monitoring.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/impl/FlashMonitoring.h"

namespace quorvent::monitoring {

namespace {
std::shared_ptr<impl::BaseMonitoring>& installed() {
    static std::shared_ptr<impl::BaseMonitoring> implementation;
    return implementation;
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
        current->log(criticality, message, flag1, flag2, flag3, pos);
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
}

} // namespace quorvent::monitoring
