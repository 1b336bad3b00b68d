#include "quorvent/monitoring/Verbose.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::monitoring {

void Verbose::log(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                  PosInfos pos) {
    Monitoring::log(Criticality::verbose, message, flag1, flag2, flag3, pos);
}

} // namespace quorvent::monitoring
