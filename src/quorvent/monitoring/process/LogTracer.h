#pragma once

#include "quorvent/monitoring/LogProcessing.h"

namespace quorvent::monitoring::process {

// The trace processor: the release build traces nothing, but for the critical entries, which stop play:
// those reach the standard error stream too, as the player may never open the log file.
class LogTracer : public LogProcessing {
public:
    void process(const LogData& data) override;
    void init() override;
};

} // namespace quorvent::monitoring::process
