/*
 * Downloads in binary format through UrlFileLoader and replaces only the completion step, where
 * the bytes become a ZipData.
 */
#include "quorvent/assets/loader/ZipDataLoader.h"

#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/loader/LoadRequest.h"

namespace quorvent::assets::loader {

ZipDataLoader::ZipDataLoader() : UrlFileLoader(platform::net::URLLoaderDataFormat::binary, maxBytes) {}

void ZipDataLoader::onCompletedEvent(const platform::net::URLLoader& loader) {
    auto zip = std::make_shared<ZipData>(std::make_shared<const platform::utils::ByteArray>(loader.bytes()));
    // An unreadable archive is reported through error alone; the return keeps completed from being
    // raised for the same load.
    if (zip->failure()) {
        error.dispatch("IOError - " +
                       LoadRequest::describe(platform::events::IOErrorEvent::decodeFailed, *zip->failure()));
        return;
    }
    completed.dispatch(AssetValue(std::move(zip)));
}

} // namespace quorvent::assets::loader
