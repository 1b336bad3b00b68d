#pragma once

#include "platform/media/Fwd.h"
#include "platform/utils/ByteArray.h"

#include <memory>
#include <string>

namespace quorvent::assets {

// A loaded sound: its compressed (MP3) bytes as loaded, which the device cache stores as they are, and the
// playable sound decoded from them.
class SoundData {
public:
    // The sound decoded from the bytes; null, with the reason in `error`, when they hold no sound that can be
    // decoded.
    static std::shared_ptr<SoundData> decode(std::shared_ptr<platform::utils::ByteArray> bytes, std::string& error);

    explicit SoundData(std::shared_ptr<platform::utils::ByteArray> bytes,
                       std::shared_ptr<platform::media::Sound> sound = nullptr);

    std::shared_ptr<platform::media::Sound> sound;
    std::shared_ptr<platform::utils::ByteArray> bytes;
};

} // namespace quorvent::assets
