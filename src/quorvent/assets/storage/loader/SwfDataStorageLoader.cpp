/*
 * Refuses to convert swf data in either direction, giving the same reason that SwfDataLoader
 * holds. The base turns that into its error signal.
 */
#include "quorvent/assets/storage/loader/SwfDataStorageLoader.h"

#include "quorvent/assets/SwfData.h"
#include "quorvent/assets/loader/SwfDataLoader.h"

namespace quorvent::assets::storage::loader {

SwfDataStorageLoader::SwfDataStorageLoader()
    : StorageLoader(", swf data already exist in storage (set storage to true if you want erase it") {}

bool SwfDataStorageLoader::accepts(const AssetValue& data) const {
    return data.is<SwfData>();
}

// Reached only for swf data whose path is free or being erased; the base reports other data or a
// taken path first.
std::optional<platform::amf::Amf3Value> SwfDataStorageLoader::toStored(const AssetValue&, std::string& reason) const {
    reason = assets::loader::SwfDataLoader::notSupported;
    return std::nullopt;
}

std::optional<AssetValue> SwfDataStorageLoader::fromStored(platform::amf::Amf3Value, std::string& reason) const {
    reason = assets::loader::SwfDataLoader::notSupported;
    return std::nullopt;
}

} // namespace quorvent::assets::storage::loader
