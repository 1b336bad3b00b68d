#pragma once

#include "quorvent/monitoring/LogProcessing.h"

namespace quorvent::monitoring::process {

// Writes each entry's line to the console of the page hosting the program, when there is one.
class LogBrowserConsole : public LogProcessing {
public:
    void process(const LogData& data) override;
    void init() override;
};

} // namespace quorvent::monitoring::process
