#pragma once

#include "platform/display/Fwd.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quorvent::assets {

// A clip package packed as a zip archive, as model archives carry their movie clips: the entries of the
// archive are the package's manifest and images.
class ClipArchive {
public:
    ClipArchive() = delete;

    // The file extension of such archives inside model archives.
    static constexpr const char* extension = "clip";

    // Null, with the reason in `error`, when the bytes are no readable archive, an entry is damaged or
    // the package is not whole.
    static std::shared_ptr<platform::display::ClipPackage> read(std::span<const std::uint8_t> archive,
                                                                std::string& error);
};

} // namespace quorvent::assets
