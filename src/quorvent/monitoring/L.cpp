#include "quorvent/monitoring/L.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::monitoring {

void L::debug(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
              PosInfos pos) {
    Monitoring::log(Criticality::debug, message, flag1, flag2, flag3, pos);
}

void L::verbose(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                PosInfos pos) {
    Monitoring::log(Criticality::verbose, message, flag1, flag2, flag3, pos);
}

void L::info(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
             PosInfos pos) {
    Monitoring::log(Criticality::info, message, flag1, flag2, flag3, pos);
}

void L::warning(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                PosInfos pos) {
    Monitoring::log(Criticality::warning, message, flag1, flag2, flag3, pos);
}

void L::error(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
              PosInfos pos) {
    Monitoring::log(Criticality::error, message, flag1, flag2, flag3, pos);
}

void L::critical(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                 PosInfos pos) {
    Monitoring::log(Criticality::critical, message, flag1, flag2, flag3, pos);
}

} // namespace quorvent::monitoring
