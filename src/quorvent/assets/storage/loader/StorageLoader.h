#pragma once

#include "platform/GuardedPoster.h"
#include "platform/amf/Amf3Value.h"
#include "quorvent/assets/storage/loader/IStorageLoader.h"

#include <optional>
#include <string>

namespace quorvent::assets::storage::loader {

// What the six storage loaders share: the steps of a store and of a read. Each kind says what it accepts,
// what it writes, and how it rebuilds the asset.
class StorageLoader : public IStorageLoader {
public:
    void storeData(IStorageProtocol& protocol, const std::string& path, const AssetValue& data,
                   bool erase = false) override;
    void loadData(IStorageProtocol& protocol, const std::string& path) override;

protected:
    // `alreadyStored` ends the message of a store refused because the path is cached.
    explicit StorageLoader(std::string alreadyStored);

    // Whether the asset is of this loader's kind.
    virtual bool accepts(const AssetValue& data) const = 0;
    // The value the cache keeps for an accepted asset; none with the reason when it cannot be made.
    virtual std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const = 0;
    // The asset rebuilt from a cached value; none with the reason when the value is not one of this kind.
    virtual std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const = 0;
    // The error raised when a read fails.
    virtual std::string loadFailure(const std::string& path, const std::string& reason) const;

private:
    std::string m_alreadyStored;
    platform::GuardedPoster m_poster;
};

} // namespace quorvent::assets::storage::loader
