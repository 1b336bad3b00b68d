#pragma once

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct Mix_Chunk;

namespace platform::media {

// One playback of a sound, made by Sound::play. Its timeline is the platform clock: the position is the start
// offset plus the time since the start, and the playback ends when that reaches the end of its last pass.
// The end is noticed once a frame and its event delivered in the gap before a later frame; a stopped channel
// never delivers it.
class SoundChannel {
public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;
    using ChunkView = std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>;

    // `view` points into `samples` from `startMs` on; it plays `passes` times.
    SoundChannel(std::shared_ptr<Mix_Chunk> samples, ChunkView view, AudioDevice::Voice voice, double startMs,
                 double passMs, std::int32_t passes, const SoundTransform& transform);

    // Milliseconds into the sound; it stops moving when the channel stops or ends.
    double position() const;
    // Ends the playback at once; no sound-complete event follows.
    void stop();

    // A copy: changing it does nothing until it is given back.
    SoundTransform soundTransform() const;
    void setSoundTransform(const SoundTransform& transform);

    ListenerId addSoundCompleteListener(Listener listener);
    // A listener removed while the event is dispatched is not called any more.
    void removeSoundCompleteListener(ListenerId id);

private:
    friend class SoundMixer;
    enum class State { playing, ended, completed, stopped };

    double elapsedMs() const;
    double positionAfter(double elapsedMs) const;
    // True when the playback has just reached its end; it is then halted and the event awaits delivery.
    bool endIfDue();
    // Playing, or ended with its event still to deliver.
    bool isActive() const;
    void deliverSoundComplete();

    // Declared before the view, so the view goes first: freeing it stops the mixer reading these samples.
    std::shared_ptr<Mix_Chunk> m_samples;
    ChunkView m_view;
    AudioDevice::Voice m_voice;
    double m_startMs;
    double m_passMs;
    std::int32_t m_passes;
    double m_startTimer;
    SoundTransform m_transform;
    State m_state = State::playing;
    // Where the position stays once the channel no longer plays.
    double m_finalPosition = 0;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListener = 1;
};

} // namespace platform::media
