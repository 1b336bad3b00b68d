#pragma once

#include "quorvent/assets/loader/UrlFileLoader.h"

#include <cstdint>

namespace quorvent::assets::loader {

// Downloads a zip archive: completed with a std::shared_ptr<ZipData>, or an error when the bytes are no
// readable archive.
class ZipDataLoader : public UrlFileLoader {
public:
    // Far above any archive of content: a package of a whole scene's pictures.
    static constexpr std::uint64_t maxBytes = std::uint64_t{512} << 20;

    ZipDataLoader();

protected:
    void onCompletedEvent(const platform::net::URLLoader& loader) override;
};

} // namespace quorvent::assets::loader
