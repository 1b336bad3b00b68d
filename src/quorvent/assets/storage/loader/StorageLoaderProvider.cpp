/*
 * Picks the storage loader that matches an asset type, or a path by way of its extension. A path
 * lookup only finds the type and then goes through the same chain of choices.
 */
#include "quorvent/assets/storage/loader/StorageLoaderProvider.h"

#include "quorvent/assets/ExtensionTools.h"
#include "quorvent/assets/storage/loader/BitmapStorageLoader.h"
#include "quorvent/assets/storage/loader/BytesStorageLoader.h"
#include "quorvent/assets/storage/loader/SoundStorageLoader.h"
#include "quorvent/assets/storage/loader/SwfDataStorageLoader.h"
#include "quorvent/assets/storage/loader/TextStorageLoader.h"
#include "quorvent/assets/storage/loader/ZipDataStorageLoader.h"
#include "quorvent/tools/file/PathTools.h"

namespace quorvent::assets::storage::loader {

// Each call builds a fresh loader, so callers share neither signals nor the pending read, which a
// second loadData on the same loader would cancel.
std::shared_ptr<IStorageLoader> StorageLoaderProvider::getFromType(AssetsType type) {
    if (type == AssetsType::bitmapData) {
        return std::make_shared<BitmapStorageLoader>();
    }
    if (type == AssetsType::sound) {
        return std::make_shared<SoundStorageLoader>();
    }
    if (type == AssetsType::swf) {
        return std::make_shared<SwfDataStorageLoader>();
    }
    if (type == AssetsType::text) {
        return std::make_shared<TextStorageLoader>();
    }
    if (type == AssetsType::zip) {
        return std::make_shared<ZipDataStorageLoader>();
    }
    // A type without a branch above ends here, so a new AssetsType value is cached as raw bytes
    // until it gets one.
    return std::make_shared<BytesStorageLoader>();
}

std::shared_ptr<IStorageLoader> StorageLoaderProvider::get(std::string_view path) {
    return getFromType(ExtensionTools::self().getAssetType(tools::file::PathTools::getExtension(path)));
}

} // namespace quorvent::assets::storage::loader
