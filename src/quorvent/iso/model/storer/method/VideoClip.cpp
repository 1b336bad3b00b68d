/*
 * Finds the video and alpha clips under a root clip and prepares them for drawing. Both lookups
 * end in smoothed, which steps through the clip it is given and leaves it stopped on its first
 * frame.
 */
#include "quorvent/iso/model/storer/method/VideoClip.h"

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::iso::model::storer::method {

using platform::display::MovieClip;

std::shared_ptr<MovieClip> VideoClip::video(const MovieClip& root, std::string_view animation, bool orFirstChild) {
    // A child with this name that is not a MovieClip counts as missing, so the fallback or the
    // error applies.
    auto found = std::dynamic_pointer_cast<MovieClip>(root.getChildByName("video"));
    if (found == nullptr && orFirstChild && root.numChildren() > 0) {
        found = std::dynamic_pointer_cast<MovieClip>(root.getChildAt(0));
    }
    if (found == nullptr) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            platform::ecma::formatText("Can't store the video of animation {}: its clip shows no clip named {}.",
                                       platform::ecma::inQuotes(animation), platform::ecma::inQuotes("video")),
            "assets", "", "");
        return nullptr;
    }
    return smoothed(std::move(found));
}

std::shared_ptr<MovieClip> VideoClip::alpha(const MovieClip& root) {
    return smoothed(std::dynamic_pointer_cast<MovieClip>(root.getChildByName("video_alpha")));
}

// Null passes straight through, which lets alpha hand over its lookup unchecked.
std::shared_ptr<MovieClip> VideoClip::smoothed(std::shared_ptr<MovieClip> clip) {
    if (clip == nullptr) {
        return nullptr;
    }
    // Each frame can show a different picture, so the clip has to be moved to a frame before its
    // child can be reached. Frames run from 1 to totalFrames inclusive.
    for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
        clip->gotoAndStop(frame);
        if (const auto picture = clip->numChildren() < 1 ? nullptr : clip->getChildAt(0)) {
            if (auto* bitmap = dynamic_cast<platform::display::Bitmap*>(picture.get())) {
                bitmap->setSmoothing(true);
            }
        }
    }
    // Undoes the stepping, which would otherwise leave the clip on its last frame.
    clip->gotoAndStop(1);
    return clip;
}

} // namespace quorvent::iso::model::storer::method
