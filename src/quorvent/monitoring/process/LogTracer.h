#pragma once

#include "quorvent/monitoring/LogProcessing.h"

namespace quorvent::monitoring::process {

// The trace processor: the release build traces nothing, so entries end here.
class LogTracer : public LogProcessing {
public:
    void process(const LogData& data) override;
    void init() override;
};

} // namespace quorvent::monitoring::process
