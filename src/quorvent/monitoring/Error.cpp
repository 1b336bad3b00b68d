#include "quorvent/monitoring/Error.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::monitoring {

void Error::log(std::string_view message, std::string_view flag1, std::string_view flag2, std::string_view flag3,
                PosInfos pos) {
    Monitoring::log(Criticality::error, message, flag1, flag2, flag3, pos);
}

} // namespace quorvent::monitoring
