#include "quorvent/monitoring/LogData.h"

#include "platform/ecma/PrintableText.h"

#include <fmt/format.h>

namespace quorvent::monitoring {

LogData::LogData(std::string deploymentType, int32_t sessionId, std::string userId)
    : deploymentType(std::move(deploymentType)), sessionId(sessionId), userId(std::move(userId)) {}

std::string LogData::toString() const {
    return fmt::format("[{}][{}] at [{}][l.{}] : {}", platform::Date::now().format("%Y-%m-%d %H:%M:%S"), criticality,
                       posInfos.fileName(), posInfos.lineNumber(), platform::ecma::printableText(message));
}

std::string LogData::flagsToString() const {
    std::string text(flag1.value_or(""));
    for (const Tag& tag : {flag2, flag3}) {
        if (tag) {
            text += " ,";
            text += *tag;
        }
    }
    return text;
}

} // namespace quorvent::monitoring
