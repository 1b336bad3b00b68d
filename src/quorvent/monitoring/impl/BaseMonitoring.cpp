#include "quorvent/monitoring/impl/BaseMonitoring.h"

#include "platform/Clock.h"
#include "platform/Date.h"
#include "platform/Random.h"

#include <cmath>
#include <limits>

namespace quorvent::monitoring::impl {

int32_t BaseMonitoring::drawId() {
    // 2147483000 rather than 2^31, so the id never reaches the top of the int range.
    constexpr double idRange = 2147483000.0;
    double drawn = std::floor(platform::Random::current().next() * idRange);
    return drawn >= 0 && drawn < idRange ? static_cast<int32_t>(drawn) : 0;
}

BaseMonitoring::BaseMonitoring(std::shared_ptr<LogProcessing> processing, std::string userId)
    : m_processing(std::move(processing)),
      m_data("prod", drawId(), std::move(userId)),
      m_startTime(std::numeric_limits<double>::quiet_NaN()) {}

void BaseMonitoring::setVersion(std::string_view version) {
    m_data.version = version;
}

void BaseMonitoring::setName(std::string_view name) {
    m_data.gameName = name;
}

void BaseMonitoring::log(std::string_view criticality, std::string_view message, LogData::Tag flag1, LogData::Tag flag2,
                         LogData::Tag flag3, const PosInfos& posInfos) {
    m_data.criticality = criticality;
    m_data.message = message;
    m_data.flag1 = flag1;
    m_data.flag2 = flag2;
    m_data.flag3 = flag3;
    m_data.posInfos = posInfos;
    double now = platform::Clock::current().now();
    m_data.elapsedTime = now - m_startTime;
    m_data.sendingTimestamp = platform::Date(now);
    if (m_processing) {
        m_processing->process(m_data);
    }
}

void BaseMonitoring::init(double startTime, std::string_view version, std::string_view name) {
    m_startTime = startTime;
    m_data.version = version;
    m_data.gameName = name;
    if (m_processing) {
        m_processing->init();
    }
}

const std::shared_ptr<LogProcessing>& BaseMonitoring::getLogProcessing() const {
    return m_processing;
}

void BaseMonitoring::changeSpecificId(std::string_view specificId) {
    m_data.specificId = specificId;
}

int32_t BaseMonitoring::sessionId() const {
    return m_data.sessionId;
}

const std::string& BaseMonitoring::userId() const {
    return m_data.userId;
}

} // namespace quorvent::monitoring::impl
