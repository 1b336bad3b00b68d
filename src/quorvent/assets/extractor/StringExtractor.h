#pragma once

#include "quorvent/assets/extractor/BaseExtractor.h"

namespace quorvent::assets::extractor {

// Decodes the entry as UTF-8 text; missing bytes or bytes that are not UTF-8 go to onError.
class StringExtractor : public BaseExtractor {
public:
    void extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) override;
};

} // namespace quorvent::assets::extractor
