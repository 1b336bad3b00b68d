/*
 * Caches an archive as its original bytes and parses them again on a read. The base calls accepts
 * before toStored and calls fromStored from its posted callback, turning a missing result and its
 * reason into an error signal.
 */
#include "quorvent/assets/storage/loader/ZipDataStorageLoader.h"

#include "quorvent/assets/ZipData.h"

#include <utility>
#include <variant>

namespace quorvent::assets::storage::loader {

ZipDataStorageLoader::ZipDataStorageLoader()
    : StorageLoader(", zip data already exist in storage (set erase to true if you want erase it") {}

bool ZipDataStorageLoader::accepts(const AssetValue& data) const {
    return data.is<ZipData>();
}

std::optional<platform::amf::Amf3Value> ZipDataStorageLoader::toStored(const AssetValue& data,
                                                                       std::string& reason) const {
    const auto& bytes = data.as<ZipData>()->bytes;
    // An archive object may hold no bytes, which leaves nothing to cache.
    if (!bytes) {
        reason = "the archive has no bytes";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<AssetValue> ZipDataStorageLoader::fromStored(platform::amf::Amf3Value value, std::string& reason) const {
    auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
    if (bytes == nullptr) {
        reason = "the stored value is not an archive";
        return std::nullopt;
    }
    auto zip = std::make_shared<ZipData>(std::make_shared<const platform::utils::ByteArray>(std::move(*bytes)));
    // Construction yields an object even for bytes it cannot use, so failure must be checked
    // before the archive is handed out; its text becomes the reason.
    if (zip->failure()) {
        reason = *zip->failure();
        return std::nullopt;
    }
    return AssetValue(std::move(zip));
}

} // namespace quorvent::assets::storage::loader
