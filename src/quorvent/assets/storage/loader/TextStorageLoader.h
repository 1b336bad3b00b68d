/*
 * Declares the storage loader for text, which fills in only the three conversion hooks and takes
 * the store and read steps and the failure wording from its base.
 */
#pragma once

#include "quorvent/assets/storage/loader/StorageLoader.h"

namespace quorvent::assets::storage::loader {

// Texts, cached as AMF3 strings.
class TextStorageLoader : public StorageLoader {
public:
    TextStorageLoader();

protected:
    bool accepts(const AssetValue& data) const override;
    std::optional<platform::amf::Amf3Value> toStored(const AssetValue& data, std::string& reason) const override;
    std::optional<AssetValue> fromStored(platform::amf::Amf3Value value, std::string& reason) const override;
};

} // namespace quorvent::assets::storage::loader
