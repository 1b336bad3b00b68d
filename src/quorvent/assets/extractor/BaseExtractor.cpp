/*
 * Keeps the callbacks of one extraction for derived extractors to call. Its own extractBytes
 * ignores the bytes and ends in the error callback, so a derived class has to override it to
 * produce a value.
 */
#include "quorvent/assets/extractor/BaseExtractor.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::assets::extractor {

void BaseExtractor::release() {
    m_successCb = nullptr;
    m_errorCb = nullptr;
}

void BaseExtractor::init(SuccessCallback onSuccess, ErrorCallback onError) {
    m_successCb = std::move(onSuccess);
    m_errorCb = std::move(onError);
}

void BaseExtractor::extractBytes(std::shared_ptr<platform::utils::ByteArray>) {
    const std::string message = "this function should be overriden";
    monitoring::Monitoring::log(monitoring::Criticality::critical, message, "extractor", "test", "test2");
    // An empty callback is skipped because calling an empty std::function throws; after release,
    // only the log tells of the misuse.
    if (m_errorCb) {
        m_errorCb(message);
    }
}

} // namespace quorvent::assets::extractor
