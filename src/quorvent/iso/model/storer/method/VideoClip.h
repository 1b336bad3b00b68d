#pragma once

#include "platform/display/Fwd.h"

#include <memory>
#include <string_view>

namespace quorvent::iso::model::storer::method {

// The clips of a video resource: the root clip of its package shows, on its first frame, the video as
// a clip named "video" and, for a video with transparency, its alpha as a clip "video_alpha" of the same
// frames. The first image of each frame of the clips found is drawn smoothed, as a video picture is.
class VideoClip {
public:
    VideoClip() = delete;

    // The root's clip "video" or, with orFirstChild, its first child when that is a clip; null, with an
    // error logged for the animation being stored, when there is none.
    static std::shared_ptr<platform::display::MovieClip> video(const platform::display::MovieClip& root,
                                                               std::string_view animation, bool orFirstChild);
    // The root's clip "video_alpha"; null when there is none.
    static std::shared_ptr<platform::display::MovieClip> alpha(const platform::display::MovieClip& root);

private:
    static std::shared_ptr<platform::display::MovieClip> smoothed(std::shared_ptr<platform::display::MovieClip> clip);
};

} // namespace quorvent::iso::model::storer::method
