#pragma once

#include "quorvent/signals/Signal.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::animation::utils {

// The playback state of one animated entity: which of its animations plays, where in it (a real
// number of frames), how fast, whether it loops and whether it is paused. Only an animation of at
// least 2 frames, not paused, at a speed that is a number other than 0 and not ended advances.
class Animation {
public:
    // Each time a non-looping animation reaches its end.
    signals::Signal0 animEnded;
    // The new name, when play makes another animation current.
    signals::Signal1<std::string> animChanged;
    // Set by play; written directly it takes effect at the next play or change of speed or pause.
    bool loop = false;
    // Frames per second at speed 1.
    double fps = 0;

    // Names and lengths at the same positions; plays the default animation.
    Animation(std::vector<std::string> animNames, std::vector<std::int32_t> animLengths, double fps);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Advances by dt seconds; wraps a looping animation, stops and ends another at its last frame.
    void update(double dt);
    // Speeds above 0 play forward, others backward. The position stays.
    double set_speed(double value);
    bool set_paused(bool value);
    void setAnimEnded();
    void refreshNeedUpdate();
    // Makes the name current (a name not available changes nothing) and restarts it: at frame 0
    // forward, at its last frame backward.
    void play(const std::string& name, bool loop);
    [[nodiscard]] double get_speed() const { return m_speed; }
    [[nodiscard]] bool get_paused() const { return m_paused; }
    // The position truncated; 0 before anything played.
    [[nodiscard]] std::int32_t getFrame() const;
    [[nodiscard]] double getFrameProgression() const { return m_frameProgression; }
    [[nodiscard]] const std::string& getAnimName() const { return m_animName; }
    // 0 for a name not available.
    [[nodiscard]] std::int32_t getAnimLength(std::string_view name) const;
    [[nodiscard]] bool exists(std::string_view name) const;
    // Plays, looping, the first available of "Stand", "Idle" and "Anim", else the first name.
    void defaultSetup();

private:
    // Position of the name among the available ones; -1 when absent.
    [[nodiscard]] std::ptrdiff_t find(std::string_view name) const;
    void wrapForward();
    void wrapBackward();

    double m_speed = 1;
    bool m_playForward = true;
    bool m_paused = false;
    bool m_needUpdate = false;
    std::int32_t m_length = 0;
    double m_frameProgression = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::string> m_availableAnims;
    std::string m_animName;
    std::vector<std::int32_t> m_animLengths;
    bool m_animEnded = false;
};

} // namespace quorvent::iso::animation::utils
