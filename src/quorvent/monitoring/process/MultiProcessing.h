#pragma once

#include "quorvent/monitoring/LogProcessing.h"

#include <memory>
#include <vector>

namespace quorvent::monitoring::process {

// Passes init and every entry to each of its processors, first to last.
class MultiProcessing : public LogProcessing {
public:
    explicit MultiProcessing(std::vector<std::shared_ptr<LogProcessing>> processors);

    void process(const LogData& data) override;
    void init() override;
    const std::vector<std::shared_ptr<LogProcessing>>& getProcessors() const;

private:
    std::vector<std::shared_ptr<LogProcessing>> m_processors;
};

} // namespace quorvent::monitoring::process
