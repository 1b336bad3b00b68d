#include "quorvent/monitoring/Warning.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::monitoring {

void Warning::log(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                  PosInfos pos) {
    Monitoring::log(Criticality::warning, message, flag1, flag2, flag3, pos);
}

} // namespace quorvent::monitoring
