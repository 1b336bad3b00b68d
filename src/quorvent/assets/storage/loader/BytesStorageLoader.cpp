/*
 * Copies a byte array into the cache and rebuilds an asset from whatever bytes or string the cache
 * gives back. Neither conversion sets a reason, so both leave that parameter unnamed.
 */
#include "quorvent/assets/storage/loader/BytesStorageLoader.h"

#include "platform/utils/ByteArray.h"

#include <utility>
#include <variant>

namespace quorvent::assets::storage::loader {

using platform::utils::ByteArray;

BytesStorageLoader::BytesStorageLoader() : StorageLoader(", byte data already exist in storage") {}

bool BytesStorageLoader::accepts(const AssetValue& data) const {
    return data.is<ByteArray>();
}

std::optional<platform::amf::Amf3Value> BytesStorageLoader::toStored(const AssetValue& data, std::string&) const {
    const ByteArray& bytes = *data.as<ByteArray>();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::optional<AssetValue> BytesStorageLoader::fromStored(platform::amf::Amf3Value value, std::string&) const {
    // A cached string is passed on as a text asset, so listeners of loadCompleted must be ready
    // for either kind.
    if (auto* text = std::get_if<std::string>(&value)) {
        return AssetValue(std::move(*text));
    }
    return AssetValue(std::make_shared<ByteArray>(std::get<std::vector<std::uint8_t>>(std::move(value))));
}

} // namespace quorvent::assets::storage::loader
