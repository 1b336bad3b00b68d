/*
 * Turns an angle and a playback position into one frame of a shared model. init subscribes to the
 * animation's change signal, so that a newly played name has its record looked up in the model
 * again. get then combines that record, the animation's current frame and a direction into an
 * index of the model's frame vector.
 */
#include "quorvent/iso/animation/components/Animated.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::iso::animation::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

void Animated::release() {
    // Unsubscribed while the pointer is still held: the animation is shared and may outlive this
    // use of the component, and would go on calling a released object.
    if (animation != nullptr) {
        animation->animChanged.remove(this, &Animated::refreshAnimInfo);
    }
    animation = nullptr;
    model = nullptr;
    m_animInfo = nullptr;
}

void Animated::refreshAnimInfo(const std::string& name) {
    m_animInfo = model == nullptr ? nullptr : model->getAnimInfo(name);
    if (m_animInfo == nullptr) {
        if (!name.empty()) {
            Monitoring::log(Criticality::warning,
                            formatText("The model has no animation \"{}\": nothing is shown.", name), "animation");
        }
        return;
    }
    // Widened to 64 bits before the multiplication, so that large values cannot overflow. Index
    // 10, length 4 and 8 angles give 10 + 32 = 42, the first frame past the block. A block that is
    // too long is logged, but its record stays in use.
    const std::int64_t end = std::int64_t{m_animInfo->index} + std::int64_t{m_animInfo->length} * m_animInfo->angles;
    if (m_animInfo->index < 0 || end > model->getDataNb()) {
        Monitoring::log(
            Criticality::warning,
            formatText("Animation \"{}\" reaches frame {} of a model of {} frames: frames beyond show nothing.", name,
                       end, model->getDataNb()),
            "animation");
    }
}

Animated& Animated::init(std::shared_ptr<Model> model, std::shared_ptr<utils::Animation> animation) {
    this->model = std::move(model);
    this->animation = std::move(animation);
    if (this->animation != nullptr) {
        this->animation->animChanged.add(this, &Animated::refreshAnimInfo);
        // The animation already played its default in its constructor, before this listener was
        // added, so the current name is looked up by hand.
        refreshAnimInfo(this->animation->getAnimName());
    }
    return *this;
}

std::shared_ptr<Animated::Frame> Animated::getWithIndex(std::int32_t index) const {
    return model == nullptr ? nullptr : model->getData(index);
}

std::int32_t Animated::getDataIndex(double angle, bool angleIsIndex) const {
    if (m_animInfo == nullptr || animation == nullptr) {
        return -1;
    }
    const std::int32_t angles = m_animInfo->angles;
    std::int32_t direction = 0;
    if (!angleIsIndex) {
        direction = m_animInfo->degreesToIndex(angle);
    } else if (angles >= 2) {
        // The remainder keeps the sign of the index: with 8 angles, 9 becomes 1, while -1 stays -1
        // and is raised to 7 below.
        direction = platform::ecma::toInt32(angle) % angles;
        direction = direction < 0 ? direction + angles : direction;
    }
    return m_animInfo->getFrameIndex(animation->getFrame(), direction);
}

std::shared_ptr<Animated::Frame> Animated::get(double angle, bool angleIsIndex) {
    const std::int32_t index = getDataIndex(angle, angleIsIndex);
    return index < 0 ? nullptr : getWithIndex(index);
}

} // namespace quorvent::iso::animation::components
