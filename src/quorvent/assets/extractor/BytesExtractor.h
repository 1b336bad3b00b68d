#pragma once

#include "quorvent/assets/extractor/BaseExtractor.h"

namespace quorvent::assets::extractor {

// Hands the entry's byte buffer on as it is.
class BytesExtractor : public BaseExtractor {
public:
    void extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
};

} // namespace quorvent::assets::extractor
