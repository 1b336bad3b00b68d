#pragma once

#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/storage/loader/IStorageLoader.h"

#include <memory>
#include <string_view>

namespace quorvent::assets::storage::loader {

// The storage loader for an asset type, or for a file by its extension.
class StorageLoaderProvider {
public:
    StorageLoaderProvider() = delete;

    // A new storage loader: bytes for other and bytes, the loader of its kind for the others.
    static std::shared_ptr<IStorageLoader> getFromType(AssetsType type);
    // By the file's extension (lower-cased); an unknown or missing one gives a bytes loader.
    static std::shared_ptr<IStorageLoader> get(std::string_view path);
};

} // namespace quorvent::assets::storage::loader
