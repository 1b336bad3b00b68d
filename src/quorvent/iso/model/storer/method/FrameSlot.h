#pragma once

#include "quorvent/iso/animation/utils/AnimationInfo.h"
#include "quorvent/iso/model/storer/StoringInfo.h"

#include <cstdint>
#include <optional>

namespace quorvent::iso::model::storer::method {

// Where the reading of a resource goes in the frames of a model.
class FrameSlot {
public:
    FrameSlot() = delete;

    // The slot of one frame: none, silently, without an animation or for a negative or NaN angle; none,
    // logged, for a frame outside [0, length), a direction outside [0, angles) or a slot outside the
    // model's frameCount frames.
    static std::optional<std::int32_t> ofFrame(const animation::utils::AnimationInfo* anim, const StoringInfo& info,
                                               std::int32_t frameCount);
    // The first slot of the direction the angle faces: none, silently, without an animation or for a
    // negative angle (NaN faces direction 0); none, logged, for a direction outside [0, angles) or a
    // direction whose frames do not all lie inside the model's frameCount frames.
    static std::optional<std::int32_t> ofDirection(const animation::utils::AnimationInfo* anim, const StoringInfo& info,
                                                   std::int32_t frameCount);
};

} // namespace quorvent::iso::model::storer::method
