#include "quorvent/monitoring/process/LogTracer.h"

#include "quorvent/monitoring/Criticality.h"

#include <cstdio>
#include <string>

namespace quorvent::monitoring::process {

void LogTracer::process(const LogData& data) {
    if (data.criticality != Criticality::critical) {
        return;
    }
    std::string line = data.toString();
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void LogTracer::init() {}

} // namespace quorvent::monitoring::process
