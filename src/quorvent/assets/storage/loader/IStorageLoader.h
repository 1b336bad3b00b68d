#pragma once

#include "quorvent/assets/AssetValue.h"
#include "quorvent/assets/storage/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <string>

namespace quorvent::assets::storage::loader {

// Moves one asset of one kind between memory and the device cache: on the way in it turns the asset into the
// value the cache keeps, on the way out it rebuilds the same kind of asset a download gives.
class IStorageLoader {
public:
    virtual ~IStorageLoader() = default;

    // Raises storeCompleted (the asset given) or error before it returns. Without erase, a path already
    // cached is not replaced (an error).
    virtual void storeData(IStorageProtocol& protocol, const std::string& path, const AssetValue& data,
                           bool erase = false) = 0;
    // Reads now and raises loadCompleted (the rebuilt asset) or error in the gap before the next frame,
    // never inside the call. A missing, unreadable or damaged entry is an error.
    virtual void loadData(IStorageProtocol& protocol, const std::string& path) = 0;

    signals::Signal1<AssetValue> storeCompleted;
    signals::Signal1<AssetValue> loadCompleted;
    signals::Signal1<std::string> error;
};

} // namespace quorvent::assets::storage::loader
