#include "quorvent/monitoring/process/LogTracer.h"

namespace quorvent::monitoring::process {

void LogTracer::process(const LogData&) {}

void LogTracer::init() {}

} // namespace quorvent::monitoring::process
