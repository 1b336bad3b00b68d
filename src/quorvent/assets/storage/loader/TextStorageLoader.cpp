/*
 * Passes text to and from the cache without converting it. The base runs the checks and raises the
 * signals around these hooks.
 */
#include "quorvent/assets/storage/loader/TextStorageLoader.h"

#include <utility>
#include <variant>

namespace quorvent::assets::storage::loader {

TextStorageLoader::TextStorageLoader()
    : StorageLoader(", text data already exist in storage (set storage to true if you want erase it") {}

bool TextStorageLoader::accepts(const AssetValue& data) const {
    return data.isText();
}

std::optional<platform::amf::Amf3Value> TextStorageLoader::toStored(const AssetValue& data, std::string&) const {
    // The dereference relies on accepts having found text.
    return *data.text();
}

std::optional<AssetValue> TextStorageLoader::fromStored(platform::amf::Amf3Value value, std::string& reason) const {
    // Bytes are not reinterpreted as text; a value of another type fails the read.
    auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        reason = "the stored value is not text";
        return std::nullopt;
    }
    return AssetValue(std::move(*text));
}

} // namespace quorvent::assets::storage::loader
