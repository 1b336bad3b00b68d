/*
 * Runs the common sequence of a store and of a read, leaving the conversions to virtual hooks. A
 * store finishes inside the call and raises one signal, while a read fetches the value at once but
 * converts and announces it from a posted callback.
 */
#include "quorvent/assets/storage/loader/StorageLoader.h"

#include "quorvent/assets/storage/IStorageProtocol.h"

#include <utility>

namespace quorvent::assets::storage::loader {

StorageLoader::StorageLoader(std::string alreadyStored) : m_alreadyStored(std::move(alreadyStored)) {}

void StorageLoader::storeData(IStorageProtocol& protocol, const std::string& path, const AssetValue& data, bool erase) {
    if (!accepts(data)) {
        error.dispatch("Wrong data to store");
        return;
    }
    // With erase set, the cache is not even asked whether the path exists.
    if (!erase && protocol.isStored(path)) {
        error.dispatch("Can't store " + path + m_alreadyStored);
        return;
    }
    std::string reason;
    auto value = toStored(data, reason);
    if (!value) {
        error.dispatch("Can't store " + path + ", reason : " + reason);
        return;
    }
    if (!protocol.store(path, *value)) {
        error.dispatch("Can't store " + path + ", reason : the file could not be written");
        return;
    }
    storeCompleted.dispatch(data);
}

void StorageLoader::loadData(IStorageProtocol& protocol, const std::string& path) {
    // One read at a time: a new one drops the delivery of the last.
    m_poster.cancel();
    auto value = protocol.getStored(path);
    // The callback owns the path and the value, so it needs neither the protocol nor the caller's
    // string; it is mutable so that the value can be moved out.
    m_poster.post([this, path, value = std::move(value)]() mutable {
        // This text stands when no value was fetched; otherwise fromStored may overwrite it.
        std::string reason = "the stored file cannot be read";
        std::optional<AssetValue> asset = value ? fromStored(std::move(*value), reason) : std::nullopt;
        if (asset) {
            loadCompleted.dispatch(*asset);
        } else {
            error.dispatch(loadFailure(path, reason));
        }
    });
}

std::string StorageLoader::loadFailure(const std::string& path, const std::string& reason) const {
    return "Can't load " + path + " from the storage, reason : " + reason;
}

} // namespace quorvent::assets::storage::loader
