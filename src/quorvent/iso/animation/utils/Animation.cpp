/*
 * Keeps playback as a real number of frames that update moves by frame rate, time and speed. play
 * selects an animation and puts the position at the end it starts from; the wrap methods then fold
 * the position back into the length when looping, or pin it and raise animEnded. Whether update
 * has work to do is cached in m_needUpdate, which has to be refreshed when the pause, speed,
 * length, loop or ended state changes.
 */
#include "quorvent/iso/animation/utils/Animation.h"

#include "platform/ecma/IntConversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quorvent::iso::animation::utils {

namespace {

// The position a non-looping animation stops at: inside its last frame.
constexpr double lastFrameMargin = 0.001;

} // namespace

Animation::Animation(std::vector<std::string> animNames, std::vector<std::int32_t> animLengths, double fps)
    : fps(fps), m_availableAnims(std::move(animNames)), m_animLengths(std::move(animLengths)) {
    defaultSetup();
}

void Animation::update(double dt) {
    if (!m_needUpdate) {
        return;
    }
    // At 24 fps, 0.05 seconds and speed -2, the position moves by -2.4 frames.
    m_frameProgression += fps * dt * m_speed;
    if (m_playForward) {
        wrapForward();
    } else {
        wrapBackward();
    }
}

double Animation::set_speed(double value) {
    // A speed of 0 counts as backward too, so a play called at that speed starts from the last
    // frame.
    m_playForward = value > 0;
    m_speed = value;
    refreshNeedUpdate();
    return m_speed;
}

bool Animation::set_paused(bool value) {
    m_paused = value;
    refreshNeedUpdate();
    return m_paused;
}

void Animation::setAnimEnded() {
    // The state is settled before the signal goes out, so a listener may call play from it and its
    // restart is not overwritten afterwards.
    m_animEnded = true;
    refreshNeedUpdate();
    animEnded.dispatch();
}

void Animation::refreshNeedUpdate() {
    // A speed that is not a number would leave the position not a number for good.
    m_needUpdate = !m_paused && m_speed != 0 && !std::isnan(m_speed) && m_length >= 2 && (loop || !m_animEnded);
}

void Animation::play(const std::string& name, bool loop) {
    // The current name skips the lookup and the signal, but is still restarted below.
    if (name != m_animName) {
        if (!exists(name)) {
            return;
        }
        m_length = getAnimLength(name);
        m_animName = name;
        // Listeners run with the new name and length, but with the old position and loop setting,
        // which are replaced after they return.
        animChanged.dispatch(m_animName);
    }
    m_animEnded = false;
    this->loop = loop;
    // Backward over 8 frames starts at 7.999, which getFrame truncates to 7; starting at 8 would
    // name a frame past the end.
    m_frameProgression = m_playForward ? 0.0 : m_length - lastFrameMargin;
    refreshNeedUpdate();
}

std::int32_t Animation::getFrame() const {
    return platform::ecma::toInt32(m_frameProgression);
}

std::int32_t Animation::getAnimLength(std::string_view name) const {
    const std::ptrdiff_t found = find(name);
    // The two lists may differ in size: a name without a length counts as 0 frames, and
    // refreshNeedUpdate then keeps it still.
    if (found < 0 || found >= std::ssize(m_animLengths)) {
        return 0;
    }
    return m_animLengths[static_cast<std::size_t>(found)];
}

bool Animation::exists(std::string_view name) const {
    return find(name) >= 0;
}

void Animation::defaultSetup() {
    static constexpr std::array<std::string_view, 3> preferred = {"Stand", "Idle", "Anim"};
    for (const std::string_view name : preferred) {
        if (exists(name)) {
            play(std::string(name), true);
            return;
        }
    }
    if (!m_availableAnims.empty()) {
        play(m_availableAnims.front(), true);
    }
}

std::ptrdiff_t Animation::find(std::string_view name) const {
    const auto found = std::find(m_availableAnims.begin(), m_availableAnims.end(), name);
    return found == m_availableAnims.end() ? -1 : found - m_availableAnims.begin();
}

void Animation::wrapForward() {
    if (m_frameProgression < m_length) {
        return;
    }
    if (loop) {
        // A remainder rather than one subtraction, since a long step may pass several lengths:
        // 19.5 in 8 frames becomes 3.5.
        m_frameProgression = std::fmod(m_frameProgression, m_length);
        return;
    }
    m_frameProgression = m_length - lastFrameMargin;
    setAnimEnded();
}

void Animation::wrapBackward() {
    if (m_frameProgression >= 0) {
        return;
    }
    if (loop) {
        // The remainder is negative or zero here, hence the added length: -19.5 in 8 frames leaves
        // -3.5 and becomes 4.5.
        const double wrapped = std::fmod(m_frameProgression, m_length) + m_length;
        // A remainder of -0 or a tiny one rounds up to a whole length.
        m_frameProgression = wrapped >= m_length ? 0.0 : wrapped;
        return;
    }
    m_frameProgression = 0;
    setAnimEnded();
}

} // namespace quorvent::iso::animation::utils
