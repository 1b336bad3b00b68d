#pragma once

#include "platform/Date.h"
#include "quorvent/monitoring/PosInfos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::monitoring {

// One log entry. The logging implementation keeps one record and overwrites it for every entry: the message,
// tags and level are views of the caller's text, valid only while a processor's `process` runs.
class LogData {
public:
    // A tag word; none is kept apart from an empty one because flagsToString leaves it out.
    using Tag = std::optional<std::string_view>;

    LogData(std::string deploymentType, int32_t sessionId, std::string userId);

    // "[2024-03-03 09:05:07][info] at [Monitoring.cpp][l.29] : message", dated when it is called. The message
    // is written printable (platform::ecma::printableText): one entry stays one line whatever it quotes.
    std::string toString() const;
    // flag1, then " ," and each of flag2 and flag3 that is not none.
    std::string flagsToString() const;

    std::string deploymentType;
    int32_t sessionId;
    std::string userId;
    std::string specificId = "unknown";
    std::optional<platform::Date> sendingTimestamp;
    // Milliseconds from the logging start time to the latest entry; not a number before init.
    double elapsedTime = 0;
    Tag flag1 = std::string_view();
    Tag flag2 = std::string_view();
    Tag flag3 = std::string_view();
    PosInfos posInfos{"", 0, ""};
    std::string version;
    std::string gameName;
    std::string_view message;
    std::string_view criticality;
};

} // namespace quorvent::monitoring
