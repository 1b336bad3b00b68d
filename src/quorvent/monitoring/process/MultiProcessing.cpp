#include "quorvent/monitoring/process/MultiProcessing.h"

namespace quorvent::monitoring::process {

MultiProcessing::MultiProcessing(std::vector<std::shared_ptr<LogProcessing>> processors)
    : m_processors(std::move(processors)) {}

void MultiProcessing::process(const LogData& data) {
    for (const auto& processor : m_processors) {
        processor->process(data);
    }
}

void MultiProcessing::init() {
    for (const auto& processor : m_processors) {
        processor->init();
    }
}

const std::vector<std::shared_ptr<LogProcessing>>& MultiProcessing::getProcessors() const {
    return m_processors;
}

} // namespace quorvent::monitoring::process
