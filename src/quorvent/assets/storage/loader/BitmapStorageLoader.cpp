/*
 * Turns a bitmap into PNG bytes for the cache and PNG bytes back into a bitmap. The inherited
 * storeData calls accepts and then toStored, while loadData calls fromStored later, from a posted
 * callback. A conversion that fails returns nothing and leaves a reason, which the base puts into
 * its error message.
 */
#include "quorvent/assets/storage/loader/BitmapStorageLoader.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

#include <variant>

namespace quorvent::assets::storage::loader {

using platform::display::BitmapData;

BitmapStorageLoader::BitmapStorageLoader()
    : StorageLoader(", image data already exist in storage (set erase to true if you want erase it") {}

bool BitmapStorageLoader::accepts(const AssetValue& data) const {
    return data.is<BitmapData>();
}

std::optional<platform::amf::Amf3Value> BitmapStorageLoader::toStored(const AssetValue& data,
                                                                      std::string& reason) const {
    // The dereference relies on accepts, which storeData has already checked.
    auto png = platform::display::PngCodec::encode(*data.as<BitmapData>());
    if (png.empty()) {
        reason = "the image cannot be encoded as PNG";
        return std::nullopt;
    }
    return png;
}

std::optional<AssetValue> BitmapStorageLoader::fromStored(platform::amf::Amf3Value value, std::string& reason) const {
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
    if (bytes == nullptr) {
        reason = "the stored value is not an image";
        return std::nullopt;
    }
    // If the decoder leaves reason untouched, the default text set by loadData is reported.
    auto bitmap = platform::display::PngCodec::decode(*bytes, reason);
    if (!bitmap) {
        return std::nullopt;
    }
    return AssetValue(std::move(bitmap));
}

} // namespace quorvent::assets::storage::loader
