#pragma once

#include "platform/utils/ByteArray.h"

#include <memory>

namespace quorvent::assets {

// A loaded sound: its compressed (MP3) bytes as loaded, which the device cache stores as they are.
// The playable sound is made from them by the audio layer.
class SoundData {
public:
    explicit SoundData(std::shared_ptr<platform::utils::ByteArray> bytes);

    std::shared_ptr<platform::utils::ByteArray> bytes;
};

} // namespace quorvent::assets
