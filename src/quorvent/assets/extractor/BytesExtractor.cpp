/*
 * Wraps the given pointer in an AssetValue and calls the success callback before extractBytes
 * returns, so init must have set that callback.
 */
#include "quorvent/assets/extractor/BytesExtractor.h"

#include <utility>

namespace quorvent::assets::extractor {

void BytesExtractor::extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) {
    m_successCb(AssetValue(std::move(bytes)));
}

} // namespace quorvent::assets::extractor
