/*
 * Runs playback as three states, playing, paused or stopped, held in two flags that are not set
 * together. play opens a channel, listens for its end and may start a timer for the early signal;
 * stop undoes this and puts the start position back to 0. The end of the sound leads to
 * soundPlayed, which stops and then either plays again or dispatches `played`. Volume and mute
 * meet in one transform, handed to a new channel by play and to a running one by applyTransform.
 */
#include "quorvent/standard/audio/components/Audio.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/math/MathFunction.h"

#include <cmath>
#include <utility>

namespace quorvent::standard::audio::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::events::TimerEvent;

Audio::Audio(std::string name, std::shared_ptr<platform::media::Sound> sound, std::string audioType)
    : name(std::move(name)), audioType(std::move(audioType)), m_sound(std::move(sound)) {
    set_volume(1);
}

Audio::~Audio() {
    stop();
}

bool Audio::play(std::int32_t almostPlayedDelta, double startPosition) {
    if (!m_sound) {
        return false;
    }
    // The stop also resets soundPosition, so a restart without a start position begins at 0. A
    // paused audio skips it and goes on from the kept position.
    if (m_isPlaying && !m_isPaused) {
        stop();
    }
    if (startPosition >= 0) {
        soundPosition = startPosition;
    }
    m_isPlaying = true;
    m_isPaused = false;
    m_soundChannel = m_sound->play(soundPosition, 0, m_soundTransform);
    if (!m_soundChannel) {
        Monitoring::log(Criticality::error, formatText("Can't create a new SoundChannel for audio \"{}\".", name),
                        "audio");
        // A failed start clears loop too; the caller has to set it again before a later play.
        loop = false;
        m_isPlaying = false;
        return false;
    }
    m_soundCompleteListener = m_soundChannel->addSoundCompleteListener([this] { soundPlayed(); });
    m_almostPlayedDelta = almostPlayedDelta;
    dropAlmostPlayedTimer();
    if (m_almostPlayedDelta > 0) {
        startAlmostPlayedTimer();
    }
    return true;
}

void Audio::startAlmostPlayedTimer() {
    // The part already skipped counts as well: a length of 10000 with a delta of 2000 and a start
    // at 3000 gives a delay of 5000.
    std::int32_t delay = platform::ecma::toInt32(m_sound->length() - m_almostPlayedDelta - soundPosition);
    // Too short for an early signal.
    if (delay < 1) {
        return;
    }
    m_almostPlayedTimer = std::make_unique<platform::utils::Timer>(delay, 1);
    m_almostPlayedTimer->addEventListener(TimerEvent::TIMER, {this, &Audio::onAlmostPlayed});
    m_almostPlayedTimer->start();
}

void Audio::dropAlmostPlayedTimer() {
    if (m_almostPlayedTimer) {
        m_almostPlayedTimer->removeEventListener(TimerEvent::TIMER, {this, &Audio::onAlmostPlayed});
        m_almostPlayedTimer.reset();
    }
}

void Audio::stop() {
    // A paused audio that is stopped must not resume from the pause point later.
    if (m_isPaused && !m_isPlaying) {
        m_isPaused = false;
        soundPosition = 0;
        return;
    }
    if (!m_isPlaying) {
        return;
    }
    m_isPlaying = false;
    soundPosition = 0;
    if (m_soundChannel) {
        m_soundChannel->stop();
        // The listener captures this audio, so it must come off. The channel itself is kept for
        // getSoundChannelPosition.
        m_soundChannel->removeSoundCompleteListener(m_soundCompleteListener);
    }
    if (m_almostPlayedTimer) {
        m_almostPlayedTimer->removeEventListener(TimerEvent::TIMER, {this, &Audio::onAlmostPlayed});
        m_almostPlayedTimer->stop();
    }
}

void Audio::pause() {
    // Only a running playback has a position worth keeping.
    if (m_isPaused || !m_isPlaying) {
        return;
    }
    // Read before stop, and stored after it, because stop sets soundPosition to 0.
    double position = m_soundChannel->position();
    stop();
    soundPosition = position;
    m_isPaused = true;
}

bool Audio::resume() {
    if (!m_isPaused) {
        return false;
    }
    m_isPaused = false;
    return play(m_almostPlayedDelta, -1);
}

void Audio::soundPlayed() {
    stop();
    if (loop) {
        // stop has reset the position, so a repeat starts from 0 even when the first round started
        // later.
        play(m_almostPlayedDelta, -1);
    } else {
        played.dispatch(this);
    }
}

void Audio::onAlmostPlayed(TimerEvent&) {
    m_almostPlayedTimer->removeEventListener(TimerEvent::TIMER, {this, &Audio::onAlmostPlayed});
    m_almostPlayedTimer->stop();
    almostPlayed.dispatch(this);
}

void Audio::mute() {
    if (m_isMuted) {
        return;
    }
    m_isMuted = true;
    applyTransform();
}

void Audio::unmute() {
    if (!m_isMuted) {
        return;
    }
    m_isMuted = false;
    applyTransform();
}

double Audio::set_volume(double volume) {
    // Refused before the clamp, so the stored volume stays a number within its range.
    if (std::isnan(volume)) {
        Monitoring::log(Criticality::warning, formatText("Volume that is not a number refused for audio \"{}\".", name),
                        "audio");
        return m_volume;
    }
    m_volume = tools::math::MathFunction::clamp_Float(volume, 0, 1);
    // The new volume waits for unmute.
    if (!m_isMuted) {
        applyTransform();
    }
    return m_volume;
}

void Audio::addVolume(double delta) {
    // The clamp applies to each call: 0.8 plus 0.5 gives 1, and minus 0.5 then gives 0.5, not 0.3.
    set_volume(m_volume + delta);
}

// The channel keeps a copy, so it is given the transform again after every change.
void Audio::applyTransform() {
    // Muting changes only the transform; m_volume is kept for unmute.
    m_soundTransform.setVolume(m_isMuted ? 0 : m_volume);
    if (m_isPlaying && m_soundChannel) {
        m_soundChannel->setSoundTransform(m_soundTransform);
    }
}

double Audio::getSoundChannelPosition() const {
    return m_soundChannel ? m_soundChannel->position() : 0;
}

void Audio::dispose() {
    // First, while the channel is still held: its listener can be removed only through it.
    stop();
    name.clear();
    loop = false;
    m_isPlaying = false;
    m_isPaused = false;
    soundPosition = 0;
    m_soundChannel.reset();
    dropAlmostPlayedTimer();
    m_sound.reset();
}

} // namespace quorvent::standard::audio::components
