#pragma once

#include "quorvent/assets/AssetsType.h"
#include "quorvent/assets/loader/ILoader.h"

#include <memory>
#include <string_view>

namespace quorvent::assets::loader {

// The loader for an asset type, or for a file by its extension.
class LoaderProvider {
public:
    LoaderProvider() = delete;

    // A new loader: text for other and text, bytes for bytes, and the loader of its kind for the others.
    static std::shared_ptr<ILoader> getFromType(AssetsType type);
    // By the file's extension (lower-cased); an unknown or missing one gives a text loader.
    static std::shared_ptr<ILoader> get(std::string_view path);
};

} // namespace quorvent::assets::loader
