#pragma once

#include "platform/display/MovieClipFrame.h"
#include "platform/display/Sprite.h"

#include <string_view>
#include <vector>

namespace platform::display {

// A Sprite with numbered frames (from 1), each showing its own children below those added by code.
// Nothing advances the frames by itself: playing is a flag for whoever drives the clip.
class MovieClip : public Sprite {
public:
    MovieClip();

    // Replaces the timeline (no frames gives one empty frame) and shows frame 1.
    void setFrames(std::vector<MovieClipFrame> frames);

    [[nodiscard]] int currentFrame() const { return m_current; }
    [[nodiscard]] int totalFrames() const { return static_cast<int>(m_frames.size()); }
    // The label of the current frame, empty when it has none.
    [[nodiscard]] const std::string& currentFrameLabel() const;
    [[nodiscard]] bool isPlaying() const { return m_playing; }

    // A frame number outside 1..totalFrames is brought to the nearest end.
    void gotoAndStop(int frame);
    // False, and nothing changes, for a label no frame bears.
    bool gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    bool gotoAndPlay(std::string_view label);
    void play() { m_playing = true; }
    void stop() { m_playing = false; }

private:
    void show(int frame);
    [[nodiscard]] int frameOf(std::string_view label) const;

    std::vector<MovieClipFrame> m_frames;
    int m_current = 1;
    bool m_playing = true;
};

} // namespace platform::display
