#pragma once

#include "quorvent/assets/storage/loader/StorageLoader.h"

namespace quorvent::assets::storage::loader {

// Raw bytes, cached as they are; a read gives the cached value as it is (bytes or text).
class BytesStorageLoader : public StorageLoader {
public:
    BytesStorageLoader();

protected:
    bool accepts(const AssetValue& data) const override;
    std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const override;
    std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const override;
};

} // namespace quorvent::assets::storage::loader
