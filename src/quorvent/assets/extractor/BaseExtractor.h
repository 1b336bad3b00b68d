#pragma once

#include "quorvent/assets/extractor/IExtractor.h"

namespace quorvent::assets::extractor {

// Keeps the callbacks of one extraction; used as such it only reports that it was misused.
class BaseExtractor : public IExtractor {
public:
    // Forgets both callbacks, so that a pooled extractor keeps nothing of its last user.
    virtual void release();
    void init(SuccessCallback onSuccess, ErrorCallback onError) override;
    // Logs the misuse as critical and reports it through onError.
    void extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;

protected:
    SuccessCallback m_successCb;
    ErrorCallback m_errorCb;
};

} // namespace quorvent::assets::extractor
