#pragma once

#include "platform/utils/ByteArray.h"
#include "quorvent/assets/AssetValue.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <string>

namespace quorvent::assets::loader {

// One asset loader: loads an address, or builds the asset from bytes already in memory, and tells the
// outcome through its signals: at most one of completed (the asset) and error (a message) per load,
// with progress (a fraction) before it.
class ILoader {
public:
    virtual ~ILoader() = default;

    // Whether loadFromBytes builds assets; the text, byte and archive loaders do not.
    virtual bool canLoadFromBytes() const = 0;
    virtual void loadFromBytes(std::shared_ptr<platform::utils::ByteArray> bytes) = 0;
    // A false cache flag forces a fresh download.
    virtual void load(const std::string& url, bool cache = true) = 0;

    signals::Signal1<AssetValue> completed;
    signals::Signal1<std::string> error;
    signals::Signal1<double> progress;
};

} // namespace quorvent::assets::loader
