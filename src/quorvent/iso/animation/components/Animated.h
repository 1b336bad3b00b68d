#pragma once

#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/animation/utils/Animation.h"
#include "quorvent/iso/animation/utils/AnimationInfo.h"
#include "quorvent/iso/model/IsoAssetModel.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::iso::animation::components {

// Joins an entity's frame model, shared by every entity of the model, with its own playback state, and
// answers which frame is shown now. Pooled: Pool::get<Animated>() then init; Pool::release gives it back.
class Animated {
public:
    using Frame = tools::assets::WithOffset<display::img::ImageInterface>;
    using Model = model::IsoAssetModel<display::img::ImageInterface>;

    std::shared_ptr<Model> model;
    // The model's record of the current animation; null when the model has no animation of that name.
    std::shared_ptr<utils::AnimationInfo> m_animInfo;
    std::shared_ptr<utils::Animation> animation;

    Animated() = default;
    Animated(const Animated&) = delete;
    Animated& operator=(const Animated&) = delete;
    virtual ~Animated() = default;

    // Stops following the animation and lets go of model, animation and record.
    virtual void release();
    // A model without the animation, or whose frames end before its block, is logged.
    void refreshAnimInfo(const std::string& name);
    // Keeps both, follows the animation's changes of current animation and returns itself.
    Animated& init(std::shared_ptr<Model> model, std::shared_ptr<utils::Animation> animation);
    // Null outside the model's frames.
    [[nodiscard]] std::shared_ptr<Frame> getWithIndex(std::int32_t index) const;
    // The frame vector index shown now for the angle in degrees, or for the direction index itself when
    // angleIsIndex; -1 without a current animation record. A direction index outside the animation's
    // directions is brought into them.
    [[nodiscard]] std::int32_t getDataIndex(double angle, bool angleIsIndex) const;
    // The frame shown now; null when getDataIndex has none in the model.
    virtual std::shared_ptr<Frame> get(double angle, bool angleIsIndex);
};

} // namespace quorvent::iso::animation::components
