/*
 * Passes the global transform to the audio device and keeps the list of channels being played. A
 * frame listener checks them for their end; watch() registers it when there is none, and it is
 * removed once the list is empty. An ended channel is dropped by a check that runs after its event
 * was delivered.
 */
#include "platform/media/SoundMixer.h"

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {

SoundTransform SoundMixer::soundTransform() {
    return AudioDevice::instance().masterTransform();
}

void SoundMixer::setSoundTransform(const SoundTransform& transform) {
    AudioDevice::instance().setMasterTransform(transform);
}

void SoundMixer::stopAll() {
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // Swapped out first, so the shared list is already empty while the channels are stopped.
    channels.swap(watched().channels);
    for (const auto& channel : channels) {
        channel->stop();
    }
    stopWatching();
}

SoundMixer::Watched& SoundMixer::watched() {
    static Watched state;
    return state;
}

void SoundMixer::watch(std::shared_ptr<SoundChannel> channel) {
    Watched& state = watched();
    state.channels.push_back(std::move(channel));
    if (!state.listener) {
        state.listener = MainLoop::instance().addEnterFrame(&SoundMixer::checkChannels);
    }
}

void SoundMixer::checkChannels() {
    auto& channels = watched().channels;
    for (const auto& channel : channels) {
        if (channel->endIfDue()) {
            // The posted call holds its own reference, so the channel lives until it has run,
            // whatever happens to the list.
            MainLoop::instance().post([channel] { channel->deliverSoundComplete(); });
        }
    }
    // Ended channels stay until their event is delivered, so that stopAll() can still cancel it.
    std::erase_if(channels, [](const auto& channel) { return !channel->isActive(); });
    if (channels.empty()) {
        stopWatching();
    }
}

void SoundMixer::stopWatching() {
    Watched& state = watched();
    if (state.listener) {
        MainLoop::instance().removeEnterFrame(*state.listener);
        state.listener.reset();
    }
}

} // namespace platform::media
