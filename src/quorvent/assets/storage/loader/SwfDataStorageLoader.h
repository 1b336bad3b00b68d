#pragma once

#include "quorvent/assets/storage/loader/StorageLoader.h"

namespace quorvent::assets::storage::loader {

// Compiled symbol libraries cannot be decoded on this platform: every store and read fails, saying so.
class SwfDataStorageLoader : public StorageLoader {
public:
    SwfDataStorageLoader();

protected:
    bool accepts(const AssetValue& data) const override;
    std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const override;
    std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const override;
};

} // namespace quorvent::assets::storage::loader
