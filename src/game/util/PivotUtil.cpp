#include "game/util/PivotUtil.h"

#include "quorvent/core/entity/Entity.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/standard/components/Display.h"
#include "quorvent/tools/math/Point.h"

#include <cmath>

namespace util {

void PivotUtil::placeCoordsToFeet(quorvent::tools::math::Point& point, const quorvent::core::entity::Entity& entity) {
    const auto display = entity.get<quorvent::standard::components::Display>();
    if (entity.has<quorvent::iso::animation::components::Animated>() || display == nullptr) {
        return;
    }
    const auto& image = display->getImage();
    if (image == nullptr || image->datas == nullptr || std::abs(image->getRealOffsetX()) >= offsetTolerance ||
        std::abs(image->getRealOffsetY()) >= offsetTolerance) {
        return;
    }
    point.x += image->datas->getWidth() / 2.0 * display->get_scaleX();
    point.y += image->datas->getHeight() * display->get_scaleY();
}

} // namespace util
