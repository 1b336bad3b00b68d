#pragma once

#include "quorvent/monitoring/LogData.h"
#include "quorvent/monitoring/LogProcessing.h"
#include "quorvent/monitoring/PosInfos.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorvent::monitoring::impl {

// The logging implementation: fills its one record with each entry and the context of the run (ids, version,
// name, elapsed time) and hands it to its processor.
class BaseMonitoring {
public:
    BaseMonitoring(std::shared_ptr<LogProcessing> processing, std::string userId);
    virtual ~BaseMonitoring() = default;

    void setVersion(std::string_view version);
    void setName(std::string_view name);
    // Tags are kept as given, none included.
    void log(std::string_view criticality, std::string_view message, LogData::Tag flag1, LogData::Tag flag2,
             LogData::Tag flag3, const PosInfos& posInfos);
    // Starts the run's clock (milliseconds since the epoch), stamps version and name, then inits the processor.
    void init(double startTime, std::string_view version, std::string_view name);
    const std::shared_ptr<LogProcessing>& getLogProcessing() const;
    void changeSpecificId(std::string_view specificId);

    // The run's identity, as every entry carries it.
    int32_t sessionId() const;
    const std::string& userId() const;

    // A whole number in [0, 2147483000) from the platform's random source, as session and user ids are.
    static int32_t drawId();

private:
    std::shared_ptr<LogProcessing> m_processing;
    LogData m_data;
    double m_startTime;
};

} // namespace quorvent::monitoring::impl
