#pragma once

#include "platform/events/TimerEvent.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/utils/Timer.h"
#include "quorvent/signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::standard::audio::components {

// One sound of an entity with its own playback: volume, mute, pause and resume, replay at the end (`loop`),
// an end signal and an early signal a chosen number of milliseconds before the end. Times are milliseconds.
class Audio {
public:
    Audio(std::string name, std::shared_ptr<platform::media::Sound> sound, std::string audioType = "");
    // Stops the playback, so that no event of it reaches a destroyed audio.
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Where the next play starts.
    double soundPosition = 0;
    // A playback ended and `loop` was false.
    signals::Signal1<Audio*> played;
    std::string name;
    bool loop = false;
    std::string audioType;
    // The early timer fired.
    signals::Signal1<Audio*> almostPlayed;

    // Restarts a running playback; continues a paused one unless a start position (>= 0) is given. An
    // almostPlayedDelta above 0 asks for the early signal that long before the end. True when playing.
    bool play(std::int32_t almostPlayedDelta = 0, double startPosition = -1);
    // Ends the playback and forgets a pause: the next play starts from the beginning.
    void stop();
    // Only while playing: keeps the position for resume.
    void pause();
    // When paused, plays on from the pause point with the same early delta.
    bool resume();
    void mute();
    void unmute();
    [[nodiscard]] bool isMuted() const { return m_isMuted; }
    // Clamped to [0, 1]; while muted it is heard only after unmute. Returns the stored volume.
    double set_volume(double volume);
    [[nodiscard]] double get_volume() const { return m_volume; }
    void addVolume(double delta);
    // The latest playback's position; 0 before the first.
    [[nodiscard]] double getSoundChannelPosition() const;
    // Stops and drops the sound: play then returns false.
    void dispose();

    [[nodiscard]] bool isPlaying() const { return m_isPlaying; }
    [[nodiscard]] bool isPaused() const { return m_isPaused; }

private:
    void soundPlayed();
    void onAlmostPlayed(platform::events::TimerEvent& event);
    void startAlmostPlayedTimer();
    void dropAlmostPlayedTimer();
    void applyTransform();

    double m_volume = 1;
    platform::media::SoundTransform m_soundTransform;
    std::shared_ptr<platform::media::SoundChannel> m_soundChannel;
    platform::media::SoundChannel::ListenerId m_soundCompleteListener = 0;
    std::shared_ptr<platform::media::Sound> m_sound;
    bool m_isMuted = false;
    std::unique_ptr<platform::utils::Timer> m_almostPlayedTimer;
    std::int32_t m_almostPlayedDelta = 0;
    bool m_isPlaying = false;
    bool m_isPaused = false;
};

} // namespace quorvent::standard::audio::components
