#include "quorvent/iso/model/storer/method/FrameSlot.h"

#include "platform/ecma/NumberToString.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <string>

namespace quorvent::iso::model::storer::method {

using monitoring::Criticality;
using monitoring::Monitoring;

namespace {

std::string quoted(std::int32_t value) {
    return "\"" + platform::ecma::numberToString(value) + "\"";
}

void refuse(const StoringInfo& info, const std::string& what) {
    Monitoring::log(Criticality::error,
                    what + " of animation \"" + info.animation + "\" (element \"" + info.element + "\"), refusing it.",
                    "assets", "", "");
}

// The direction the reading faces when it lies inside the animation's directions.
std::optional<std::int32_t> direction(const animation::utils::AnimationInfo& anim, const StoringInfo& info) {
    const std::int32_t found = anim.degreesToIndex(info.angleDegree);
    if (found < 0 || found >= anim.angles) {
        refuse(info, "Direction " + quoted(found) + " is outside the " + quoted(anim.angles) + " directions");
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
        refuse(info, "Frame " + quoted(info.frame) + " is outside the " + quoted(anim->length) + " frames");
        return std::nullopt;
    }
    const auto dir = direction(*anim, info);
    if (!dir) {
        return std::nullopt;
    }
    const std::int64_t slot = std::int64_t{anim->index} + info.frame + std::int64_t{*dir} * anim->length;
    if (!inside(slot, frameCount)) {
        refuse(info, "Frame slot " + platform::ecma::numberToString(static_cast<double>(slot)) +
                         " is outside the model's frames");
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
    if (!inside(first, frameCount + 1) || !inside(first + anim->length, frameCount + 1)) {
        refuse(info, "Direction " + quoted(*dir) + " lies outside the model's frames");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(first);
}

} // namespace quorvent::iso::model::storer::method
