#pragma once

#include "quorvent/assets/extractor/IExtractor.h"
#include "quorvent/assets/loader/ILoader.h"

#include <memory>

namespace quorvent::assets::extractor {

// Builds the asset through a loader's loadFromBytes and reports what the loader signals. One extractor
// and its loader serve one extraction. Without a loader, or over a loader that does not build assets
// from bytes, the extraction ends in onError.
class GenericExtractor : public IExtractor {
public:
    explicit GenericExtractor(std::shared_ptr<loader::ILoader> loader = nullptr);

    void init(SuccessCallback onSuccess, ErrorCallback onError) override;
    void extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;

private:
    std::shared_ptr<loader::ILoader> m_loader;
    ErrorCallback m_errorCb;
};

} // namespace quorvent::assets::extractor
