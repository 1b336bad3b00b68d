#pragma once

#include "quorvent/assets/storage/loader/StorageLoader.h"

namespace quorvent::assets::storage::loader {

// Images, cached as PNG files; a read decodes the PNG again.
class BitmapStorageLoader : public StorageLoader {
public:
    BitmapStorageLoader();

protected:
    bool accepts(const AssetValue& data) const override;
    std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const override;
    std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const override;
};

} // namespace quorvent::assets::storage::loader
