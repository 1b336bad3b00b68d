#pragma once

#include "platform/media/Fwd.h"
#include "platform/media/SoundTransform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace platform::media {

// A decoded sound, ready to be played any number of times at once.
class Sound {
public:
    // Decodes compressed sound data (MP3) whole. nullptr when the bytes hold no sound that can be decoded,
    // or no audio device could be opened even to decode; `error` then says why.
    static std::shared_ptr<Sound> fromCompressedBytes(std::span<const std::uint8_t> bytes, std::string& error);

    // Milliseconds.
    double length() const;

    // Starts a playback `startMs` into the sound that plays on to the end, then `loops` more times from
    // `startMs`. nullptr when no channel is free or nothing can be played.
    std::shared_ptr<SoundChannel> play(double startMs = 0, std::int32_t loops = 0,
                                       const SoundTransform& transform = SoundTransform()) const;

private:
    explicit Sound(std::shared_ptr<Mix_Chunk> samples);

    // Shared with the channels that play it, so that it outlives them.
    std::shared_ptr<Mix_Chunk> m_samples;
    double m_length;
};

} // namespace platform::media
