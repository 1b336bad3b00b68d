/*
 * Decodes compressed bytes first and builds a SoundData only on success, so one made by decode
 * holds both the bytes and their sound.
 */
#include "quorvent/assets/SoundData.h"

#include "platform/media/Sound.h"

#include <utility>

namespace quorvent::assets {

std::shared_ptr<SoundData> SoundData::decode(std::shared_ptr<platform::utils::ByteArray> bytes, std::string& error) {
    if (!bytes) {
        error = "no sound data";
        return nullptr;
    }
    // The decoder fills error itself, and it must run before bytes is moved into the result below.
    auto sound = platform::media::Sound::fromCompressedBytes(*bytes, error);
    if (!sound) {
        return nullptr;
    }
    return std::make_shared<SoundData>(std::move(bytes), std::move(sound));
}

SoundData::SoundData(std::shared_ptr<platform::utils::ByteArray> bytes, std::shared_ptr<platform::media::Sound> sound)
    : sound(std::move(sound)), bytes(std::move(bytes)) {}

} // namespace quorvent::assets
