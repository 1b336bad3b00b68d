/*
 * Swaps a clip's children as it moves between frames, keeping those of the current frame at the
 * lowest child indexes in their listed order. Jumps by number or by label end in show(), which
 * trades the children and then sets m_current; the two kinds of goto differ in the playing flag
 * they leave.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>

namespace platform::display {

MovieClip::MovieClip() : m_frames(1) {}

void MovieClip::setFrames(std::vector<MovieClipFrame> frames) {
    // These must go before the assignment below discards the list that names them.
    for (const auto& child : m_frames[static_cast<std::size_t>(m_current - 1)].children) {
        removeChild(child.get());
    }
    m_frames = std::move(frames);
    if (m_frames.empty()) {
        m_frames.resize(1);
    }
    m_current = 1;
    const auto& first = m_frames.front().children;
    for (std::size_t i = 0; i < first.size(); ++i) {
        addChildAt(first[i], std::min(static_cast<int>(i), numChildren()));
    }
}

const std::string& MovieClip::currentFrameLabel() const {
    return m_frames[static_cast<std::size_t>(m_current - 1)].label;
}

void MovieClip::show(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    const auto& leaving = m_frames[static_cast<std::size_t>(m_current - 1)].children;
    const auto& entering = m_frames[static_cast<std::size_t>(frame - 1)].children;
    for (const auto& child : leaving) {
        // An object on both frames is left attached instead of being removed and added again.
        if (std::find(entering.begin(), entering.end(), child) == entering.end()) {
            removeChild(child.get());
        }
    }
    // Going from A, B to B, C with X added by code, A is removed, B is set to index 0 and C is
    // inserted at 1, which leaves B, C, X.
    for (std::size_t i = 0; i < entering.size(); ++i) {
        const int index = std::min(static_cast<int>(i), numChildren());
        if (entering[i]->parent() == this) {
            // Moving an existing child allows indexes up to numChildren() - 1, one less than
            // inserting.
            setChildIndex(entering[i].get(), std::min(index, numChildren() - 1));
        } else {
            addChildAt(entering[i], index);
        }
    }
    m_current = frame;
}

int MovieClip::frameOf(std::string_view label) const {
    // The first frame bearing the label wins, and frames without one never match. The result
    // counts from 1, which leaves 0 for not found.
    const auto it = std::find_if(m_frames.begin(), m_frames.end(),
                                 [label](const MovieClipFrame& f) { return !f.label.empty() && f.label == label; });
    return it == m_frames.end() ? 0 : static_cast<int>(it - m_frames.begin()) + 1;
}

void MovieClip::gotoAndStop(int frame) {
    show(frame);
    m_playing = false;
}

bool MovieClip::gotoAndStop(std::string_view label) {
    const int frame = frameOf(label);
    if (frame > 0) {
        gotoAndStop(frame);
    }
    return frame > 0;
}

void MovieClip::gotoAndPlay(int frame) {
    show(frame);
    m_playing = true;
}

bool MovieClip::gotoAndPlay(std::string_view label) {
    const int frame = frameOf(label);
    if (frame > 0) {
        gotoAndPlay(frame);
    }
    return frame > 0;
}

} // namespace platform::display
