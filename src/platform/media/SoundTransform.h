#pragma once

namespace platform::media {

// The volume and stereo pan given to one channel or to the whole mixer. Values are kept in range: volume in
// [0, 1], pan in [-1, 1] (left to right); a value that is not a number counts as 0.
class SoundTransform {
public:
    explicit SoundTransform(double volume = 1, double pan = 0);

    double volume() const;
    void setVolume(double volume);
    double pan() const;
    void setPan(double pan);

    bool operator==(const SoundTransform&) const = default;

private:
    double m_volume;
    double m_pan;
};

} // namespace platform::media
