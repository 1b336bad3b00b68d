#pragma once

#include "quorvent/assets/storage/loader/StorageLoader.h"

namespace quorvent::assets::storage::loader {

// Sounds, cached as their MP3 bytes; a read decodes them again.
class SoundStorageLoader : public StorageLoader {
public:
    SoundStorageLoader();

protected:
    bool accepts(const AssetValue& data) const override;
    std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const override;
    std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const override;
    std::string loadFailure(const std::string& path, const std::string& reason) const override;
};

} // namespace quorvent::assets::storage::loader
