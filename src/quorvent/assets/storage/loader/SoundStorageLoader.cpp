/*
 * Stores the encoded bytes a sound carries, not decoded samples, and decodes them again on a read.
 * The inherited store and read steps call these conversions and raise the signals; a conversion
 * that returns nothing makes them raise error with the reason.
 */
#include "quorvent/assets/storage/loader/SoundStorageLoader.h"

#include "quorvent/assets/SoundData.h"

#include <utility>
#include <variant>

namespace quorvent::assets::storage::loader {

SoundStorageLoader::SoundStorageLoader()
    : StorageLoader(", sound data already exist in storage (set erase to true if you want erase it") {}

bool SoundStorageLoader::accepts(const AssetValue& data) const {
    return data.is<SoundData>();
}

std::optional<platform::amf::Amf3Value> SoundStorageLoader::toStored(const AssetValue& data,
                                                                     std::string& reason) const {
    const auto& bytes = data.as<SoundData>()->bytes;
    // A sound may exist without its bytes, and then there is nothing to write to the cache.
    if (!bytes) {
        reason = "the sound has no bytes";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<AssetValue> SoundStorageLoader::fromStored(platform::amf::Amf3Value value, std::string& reason) const {
    auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
    if (bytes == nullptr) {
        reason = "the stored value is not a sound";
        return std::nullopt;
    }
    // The callback owns the value, so its buffer can be moved out instead of copied.
    auto sound = SoundData::decode(std::make_shared<platform::utils::ByteArray>(std::move(*bytes)), reason);
    if (!sound) {
        return std::nullopt;
    }
    return AssetValue(std::move(sound));
}

// Replaces the base wording, for failed reads only; failed stores keep the common messages.
std::string SoundStorageLoader::loadFailure(const std::string& path, const std::string& reason) const {
    return "Can't load this sound correctly : " + path + " because : " + reason;
}

} // namespace quorvent::assets::storage::loader
