/*
 * Converts between angles, directions and positions in a model's frame vector. degreesToIndex
 * turns a facing into a direction, and getFrameIndex adds that direction's run of frames and the
 * playback frame to the start of the block. Both depend on the layout that init stores, and
 * copying goes through init as well.
 */
#include "quorvent/iso/animation/utils/AnimationInfo.h"

#include "platform/ecma/IntConversion.h"

#include <cmath>
#include <utility>

namespace quorvent::iso::animation::utils {

namespace {

constexpr double fullTurn = 360.0;

// Into [0, 360); what is not a number stays so.
double wrapDegrees(double degrees) {
    // The remainder keeps the sign: 405 becomes 45, while -90 stays -90 and is raised to 270
    // below.
    double wrapped = std::fmod(degrees, fullTurn);
    if (wrapped < 0) {
        wrapped += fullTurn;
    }
    // A tiny negative remainder plus a full turn rounds to a full turn.
    return wrapped >= fullTurn ? 0.0 : wrapped;
}

} // namespace

AnimationInfo::AnimationInfo(std::string name, std::int32_t index, std::int32_t length, std::int32_t angles,
                             double startAngle) {
    init(std::move(name), index, length, angles, startAngle);
}

void AnimationInfo::init(std::string name, std::int32_t index, std::int32_t length, std::int32_t angles,
                         double startAngle) {
    this->name = std::move(name);
    this->index = index;
    this->length = length;
    this->angles = angles;
    setStartAngle(startAngle);
}

double AnimationInfo::indexToDegrees(std::int32_t direction) const {
    if (angles < 2) {
        return 0;
    }
    // With 8 angles and a start angle of 90, direction 7 gives 7 * 45 + 90 = 405.
    return direction * (fullTurn / angles) + m_startAngle;
}

std::int32_t AnimationInfo::getFrameIndex(std::int32_t frame, std::int32_t direction) const {
    // Summed in 64 bits so that the product cannot overflow. Index 10, length 4, frame 2 and
    // direction 3 give 10 + 2 + 12 = 24.
    const std::int64_t frameIndex = std::int64_t{index} + frame + std::int64_t{direction} * length;
    return platform::ecma::toInt32(static_cast<double>(frameIndex));
}

std::int32_t AnimationInfo::degreesToIndex(double degrees) const {
    if (angles < 2) {
        return 0;
    }
    const double step = fullTurn / angles;
    const double d = wrapDegrees(degrees - m_startAngle);
    // Converting a value that is not a number to an integer is undefined, so such an angle, or an
    // infinite one, takes direction 0.
    if (std::isnan(d)) {
        return 0;
    }
    auto direction = static_cast<std::int32_t>(d / step);
    if (d - direction * step > step / 2) {
        ++direction;
    }
    // Rounding up can reach angles itself, which is direction 0 again: with 8 angles from 0, 350
    // degrees gives 7 with 35 left over, more than 22.5, so 8 and then 0.
    return direction % angles;
}

void AnimationInfo::copy(const AnimationInfo& other) {
    init(other.name, other.index, other.length, other.angles, other.m_startAngle);
}

std::shared_ptr<AnimationInfo> AnimationInfo::clone() const {
    return std::make_shared<AnimationInfo>(name, index, length, angles, m_startAngle);
}

AnimationInfo& AnimationInfo::clone(AnimationInfo& target) const {
    target.copy(*this);
    return target;
}

} // namespace quorvent::iso::animation::utils
