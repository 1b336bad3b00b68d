#pragma once

#include "quorvent/assets/loader/UrlFileLoader.h"

namespace quorvent::assets::loader {

// Downloads a zip archive: completed with a std::shared_ptr<ZipData>, or an error when the bytes are no
// readable archive.
class ZipDataLoader : public UrlFileLoader {
public:
    ZipDataLoader();

protected:
    void onCompletedEvent(const platform::net::URLLoader& loader) override;
};

} // namespace quorvent::assets::loader
