#pragma once

#include "quorvent/monitoring/LogData.h"

namespace quorvent::monitoring {

// A log processor: told once when logging is installed, then handed every entry. The entry is lent for the
// duration of `process` only; the record is reused for the next one.
class LogProcessing {
public:
    virtual ~LogProcessing() = default;

    virtual void process(const LogData& data) = 0;
    virtual void init() = 0;
};

} // namespace quorvent::monitoring
