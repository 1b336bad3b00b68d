#pragma once

#include "platform/MainLoop.h"
#include "platform/media/Fwd.h"
#include "platform/media/SoundTransform.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::media {

// What acts on every sound at once: the global transform and stopping everything. It also keeps each playing
// channel alive and watched from the main loop until its end has been delivered or it was stopped.
class SoundMixer {
public:
    // Volume and pan applied on top of every channel's own.
    static SoundTransform soundTransform();
    static void setSoundTransform(const SoundTransform& transform);

    // Stops every channel; none of them delivers its sound-complete event afterwards.
    static void stopAll();

    // Called by Sound::play for each new channel.
    static void watch(std::shared_ptr<SoundChannel> channel);

private:
    struct Watched {
        std::vector<std::shared_ptr<SoundChannel>> channels;
        std::optional<MainLoop::ListenerId> listener;
    };

    static Watched& watched();
    static void checkChannels();
    static void stopWatching();
};

} // namespace platform::media
