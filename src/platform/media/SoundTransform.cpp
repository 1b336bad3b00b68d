/*
 * Holds a volume and a pan, passing each value through clampOrZero() on construction and on every
 * change.
 */
#include "platform/media/SoundTransform.h"

#include <algorithm>
#include <cmath>

namespace platform::media {
namespace {

double clampOrZero(double value, double low, double high) {
    // NaN needs its own test, since clamp would return it unchanged. It makes a volume silent and
    // a pan central.
    return std::isnan(value) ? 0 : std::clamp(value, low, high);
}

} // namespace

SoundTransform::SoundTransform(double volume, double pan)
    : m_volume(clampOrZero(volume, 0, 1)), m_pan(clampOrZero(pan, -1, 1)) {}

double SoundTransform::volume() const {
    return m_volume;
}

void SoundTransform::setVolume(double volume) {
    m_volume = clampOrZero(volume, 0, 1);
}

double SoundTransform::pan() const {
    return m_pan;
}

void SoundTransform::setPan(double pan) {
    m_pan = clampOrZero(pan, -1, 1);
}

} // namespace platform::media
