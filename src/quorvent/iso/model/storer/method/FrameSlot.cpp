/*
 * Turns the frame or angle of a reading into an index in a model's flat run of frames, where an
 * animation begins at its index and its directions follow one another, each length frames long.
 * Both public methods resolve the angle through the same direction check, compute the position in
 * 64 bits and narrow it only once it is known to fit the model. A reading that names something out
 * of range is logged as an error and gives no slot.
 */
#include "quorvent/iso/model/storer/method/FrameSlot.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <string>

namespace quorvent::iso::model::storer::method {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

void refuse(const StoringInfo& info, const std::string& what) {
    Monitoring::log(
        Criticality::error,
        formatText("{} of animation \"{}\" (element \"{}\"), refusing it.", what, info.animation, info.element),
        "assets", "", "");
}

// The direction the reading faces when it lies inside the animation's directions.
std::optional<std::int32_t> direction(const animation::utils::AnimationInfo& anim, const StoringInfo& info) {
    const std::int32_t found = anim.degreesToIndex(info.angleDegree);
    // The index that comes back is not taken as in range: one past the last direction would land
    // in the frames of whatever follows this animation.
    if (found < 0 || found >= anim.angles) {
        refuse(info, formatText("Direction \"{}\" is outside the \"{}\" directions", found, anim.angles));
        return std::nullopt;
    }
    return found;
}

bool inside(std::int64_t slot, std::int32_t frameCount) {
    return slot >= 0 && slot < frameCount;
}

} // namespace

std::optional<std::int32_t> FrameSlot::ofFrame(const animation::utils::AnimationInfo* anim, const StoringInfo& info,
                                               std::int32_t frameCount) {
    if (anim == nullptr || std::isnan(info.angleDegree) || info.angleDegree < 0) {
        return std::nullopt;
    }
    if (info.frame < 0 || info.frame >= anim->length) {
        refuse(info, formatText("Frame \"{}\" is outside the \"{}\" frames", info.frame, anim->length));
        return std::nullopt;
    }
    const auto dir = direction(*anim, info);
    if (!dir) {
        return std::nullopt;
    }
    // With index 40, length 8, direction 2 and frame 3 the slot is 40 + 3 + 2 * 8 = 59. Widening
    // before the multiplication keeps large values from overflowing ahead of the range check.
    const std::int64_t slot = std::int64_t{anim->index} + info.frame + std::int64_t{*dir} * anim->length;
    if (!inside(slot, frameCount)) {
        refuse(info, formatText("Frame slot {} is outside the model's frames", slot));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(slot);
}

std::optional<std::int32_t> FrameSlot::ofDirection(const animation::utils::AnimationInfo* anim, const StoringInfo& info,
                                                   std::int32_t frameCount) {
    if (anim == nullptr || info.angleDegree < 0) {
        return std::nullopt;
    }
    const auto dir = direction(*anim, info);
    if (!dir) {
        return std::nullopt;
    }
    const std::int64_t first = std::int64_t{anim->index} + std::int64_t{*dir} * anim->length;
    // Both ends are tested against frameCount + 1 because the end is exclusive and may equal
    // frameCount. With 64 frames, index 40 and length 8, direction 2 covers 56 to 63 and its end
    // 64 passes; direction 3 starts at 64 and fails on its end, 72.
    if (!inside(first, frameCount + 1) || !inside(first + anim->length, frameCount + 1)) {
        refuse(info, formatText("Direction \"{}\" lies outside the model's frames", *dir));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(first);
}

} // namespace quorvent::iso::model::storer::method
