/*
 * Maps an asset type to a new loader; a path is first reduced to its extension and then to a type.
 * Each call makes its own object, because listeners and running loads belong to one loader and
 * must not be mixed between requests.
 */
#include "quorvent/assets/loader/LoaderProvider.h"

#include "quorvent/assets/ExtensionTools.h"
#include "quorvent/assets/loader/BitmapLoader.h"
#include "quorvent/assets/loader/SoundLoader.h"
#include "quorvent/assets/loader/SwfDataLoader.h"
#include "quorvent/assets/loader/UrlFileLoader.h"
#include "quorvent/assets/loader/ZipDataLoader.h"
#include "quorvent/tools/file/PathTools.h"

namespace quorvent::assets::loader {

std::shared_ptr<ILoader> LoaderProvider::getFromType(AssetsType type) {
    if (type == AssetsType::bitmapData) {
        return std::make_shared<BitmapLoader>();
    }
    if (type == AssetsType::bytes) {
        // The same class serves bytes and text; only the data format passed here sets them apart.
        return std::make_shared<UrlFileLoader>(platform::net::URLLoaderDataFormat::binary);
    }
    if (type == AssetsType::sound) {
        return std::make_shared<SoundLoader>();
    }
    if (type == AssetsType::swf) {
        return std::make_shared<SwfDataLoader>();
    }
    if (type == AssetsType::zip) {
        return std::make_shared<ZipDataLoader>();
    }
    // Any type not tested above ends here, so a type added later loads as text until it gets its
    // own branch.
    return std::make_shared<UrlFileLoader>();
}

std::shared_ptr<ILoader> LoaderProvider::get(std::string_view path) {
    return getFromType(ExtensionTools::self().getAssetType(tools::file::PathTools::getExtension(path)));
}

} // namespace quorvent::assets::loader
