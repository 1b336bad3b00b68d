#pragma once

#include "platform/utils/ByteArray.h"
#include "quorvent/assets/AssetValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvent::assets::extractor {

// Turns the bytes of one archive entry into a value. init comes first, then extractBytes once; exactly
// one of the two callbacks is called, before extractBytes returns or later from the main loop.
class IExtractor {
public:
    using SuccessCallback = std::function<void(const AssetValue& value)>;
    // The reason, or none where the caller has nothing to add to what was logged.
    using ErrorCallback = std::function<void(const std::optional<std::string>& reason)>;

    virtual ~IExtractor() = default;

    virtual void init(SuccessCallback onSuccess, ErrorCallback onError) = 0;
    virtual void extractBytes(std::shared_ptr<platform::utils::ByteArray> bytes) = 0;
};

} // namespace quorvent::assets::extractor
