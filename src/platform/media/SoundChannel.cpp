/*
 * Follows one playback by the platform clock, without asking the device how far it has got. The
 * state goes from playing to ended in endIfDue(), then to completed in deliverSoundComplete();
 * stop() leads to stopped from whichever state it finds. Both ways out of playing store
 * m_finalPosition, which position() returns from then on.
 */
#include "platform/media/SoundChannel.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

SoundChannel::SoundChannel(std::shared_ptr<Mix_Chunk> samples, ChunkView view, AudioDevice::Voice voice, double startMs,
                           double passMs, std::int32_t passes, const SoundTransform& transform)
    : m_samples(std::move(samples)),
      m_view(std::move(view)),
      m_voice(voice),
      m_startMs(startMs),
      m_passMs(passMs),
      m_passes(passes),
      m_startTimer(Clock::current().getTimer()),
      m_transform(transform) {}

double SoundChannel::elapsedMs() const {
    return std::max(0.0, Clock::current().getTimer() - m_startTimer);
}

double SoundChannel::positionAfter(double elapsedMs) const {
    // With a start of 200 and 3 passes of 800 ms, 1700 ms elapsed gives 200 + 100 = 300, and from
    // 2400 ms on the position stays at 1000. A pass of zero length returns here too, so fmod never
    // divides by zero.
    if (elapsedMs >= m_passMs * m_passes) {
        return m_startMs + m_passMs;
    }
    return m_startMs + std::fmod(elapsedMs, m_passMs);
}

double SoundChannel::position() const {
    return m_state == State::playing ? positionAfter(elapsedMs()) : m_finalPosition;
}

void SoundChannel::stop() {
    if (m_state == State::playing) {
        // Taken while the state is still playing; afterwards position() would only return the
        // stored value.
        m_finalPosition = position();
        AudioDevice::instance().halt(m_voice);
    }
    // Set for an ended channel as well: a delivery already posted then finds the state changed and
    // calls no listener.
    m_state = State::stopped;
}

SoundTransform SoundChannel::soundTransform() const {
    return m_transform;
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    m_transform = transform;
    if (m_state == State::playing) {
        AudioDevice::instance().apply(m_voice, m_transform);
    }
}

SoundChannel::ListenerId SoundChannel::addSoundCompleteListener(Listener listener) {
    ListenerId id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void SoundChannel::removeSoundCompleteListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

bool SoundChannel::endIfDue() {
    double elapsed = elapsedMs();
    if (m_state != State::playing || elapsed < m_passMs * m_passes) {
        return false;
    }
    // Uses the time already measured, so the test and the final position belong to the same
    // instant.
    m_finalPosition = positionAfter(elapsed);
    m_state = State::ended;
    AudioDevice::instance().halt(m_voice);
    return true;
}

bool SoundChannel::isActive() const {
    return m_state == State::playing || m_state == State::ended;
}

void SoundChannel::deliverSoundComplete() {
    if (m_state != State::ended) {
        return;
    }
    // Changed before any listener runs, so a nested call delivers nothing twice.
    m_state = State::completed;
    // The listeners of this moment; each is looked up again in case an earlier one removed it.
    auto listeners = m_listeners;
    // Walking a copy lets listeners add or remove entries without upsetting the loop; one added
    // meanwhile is not called.
    for (auto& [id, listener] : listeners) {
        bool registered = std::any_of(m_listeners.begin(), m_listeners.end(),
                                      [id = id](const auto& entry) { return entry.first == id; });
        if (registered) {
            listener();
        }
    }
}

} // namespace platform::media
