/*
 * Ties one extraction to a loader: init links the callbacks to the loader's signals, and
 * extractBytes then starts the loader. Failures found before the loader starts go straight to the
 * stored error callback, later ones come through the loader's error signal.
 */
#include "quorvent/assets/extractor/GenericExtractor.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::assets::extractor {

using monitoring::Criticality;
using monitoring::Monitoring;

GenericExtractor::GenericExtractor(std::shared_ptr<loader::ILoader> loader) : m_loader(std::move(loader)) {
    if (m_loader == nullptr) {
        Monitoring::log(Criticality::error, "Can't init generic extractor with no loader defined.", "assets");
    }
}

void GenericExtractor::init(SuccessCallback onSuccess, ErrorCallback onError) {
    // Copied, not moved, because onError is needed again below for the loader's error signal.
    m_errorCb = onError;
    if (m_loader == nullptr) {
        return;
    }
    // Only the listener of the signal that fires is used up; the other stays on the loader, which
    // is why a loader is not shared between extractions.
    m_loader->completed.addOnce([onSuccess = std::move(onSuccess)](const AssetValue& value) { onSuccess(value); });
    m_loader->error.addOnce([onError = std::move(onError)](const std::string& message) { onError(message); });
}

void GenericExtractor::extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) {
    if (m_loader == nullptr) {
        m_errorCb(std::string("no loader to build the asset"));
        return;
    }
    if (!m_loader->canLoadFromBytes()) {
        const std::string message = "Can't extract through a loader that does not load bytes.";
        Monitoring::log(Criticality::error, message, "assets");
        m_errorCb(message);
        return;
    }
    m_loader->loadFromBytes(std::move(bytes));
}

} // namespace quorvent::assets::extractor
