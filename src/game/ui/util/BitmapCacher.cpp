#include "game/ui/util/BitmapCacher.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ecma/FormatText.h"
#include "platform/filters/BitmapFilter.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <cmath>
#include <memory>
#include <string>

namespace ui::util {

namespace {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::geom::Rectangle;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

std::string copyName(const DisplayObject& object) {
    return object.name() + "_bitmapCopy";
}

// The copy of the object, made just above it when there is none yet; null (logged) when another kind of
// object already has its name.
std::shared_ptr<Bitmap> copyOf(DisplayObject& object) {
    auto& parent = *object.parent();
    const std::string name = copyName(object);
    const std::shared_ptr<DisplayObject> found = parent.getChildByName(name);
    if (found == nullptr) {
        auto copy = std::make_shared<Bitmap>(nullptr, platform::display::PixelSnapping::auto_, true);
        copy->setName(name);
        parent.addChildAt(copy, parent.getChildIndex(&object) + 1);
        return copy;
    }
    auto copy = std::dynamic_pointer_cast<Bitmap>(found);
    if (copy == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("There's already an object named {} but it's not a bitmap, bitmap replacement "
                                   "will be ignored",
                                   inQuotes(found->name())),
                        "bitmap", "gui");
    }
    return copy;
}

// The area the object covers with its filters, on whole pixels, relative to its position. The filters
// grow a rectangle of the object's unscaled size; the rest takes its size as the parent sees it. Each
// filter runs over what the ones before it drew, so each grows the area they reached.
Rectangle drawnArea(const DisplayObject& object) {
    const Rectangle bounds = object.getBounds(object);
    Rectangle filtered(0.0, 0.0, std::ceil(bounds.width), std::ceil(bounds.height));
    Rectangle area(0.0, 0.0, object.width(), object.height());
    for (const auto& filter : object.filters()) {
        filtered = filter->affectedRect(filtered);
        area = area.unionWith(filtered);
    }
    area.offset(bounds.x, bounds.y);
    return {std::floor(area.x), std::floor(area.y), std::ceil(area.width), std::ceil(area.height)};
}

// A side in whole pixels; 0 for one no bitmap data can have, so that no size wraps round into a valid one.
int pixelSide(double side) {
    return std::isfinite(side) && side >= 0.0 && side <= BitmapData::maxSide ? static_cast<int>(std::lround(side)) : 0;
}

} // namespace

void BitmapCacher::remove(DisplayObject& object) {
    auto* parent = object.parent();
    if (parent == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("Object {} must have a parent, bitmap remove will be ignored", inQuotes(object.name())),
            "bitmap", "gui");
        return;
    }
    if (const auto copy = parent->getChildByName(copyName(object))) {
        parent->removeChild(copy.get());
    }
}

void BitmapCacher::replace(DisplayObject& object) {
    if (object.parent() == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("Object {} must have a parent, bitmap replacement will be ignored", inQuotes(object.name())),
            "bitmap", "gui");
        return;
    }
    const std::shared_ptr<Bitmap> copy = copyOf(object);
    if (copy == nullptr) {
        return;
    }
    object.setVisible(true);
    drawToBitmap(object, *copy);
    object.setVisible(false);
}

void BitmapCacher::drawToBitmap(DisplayObject& object, Bitmap& bitmap) {
    const Rectangle area = drawnArea(object);
    // An empty object, or one larger than any bitmap data, has nothing to copy: the old picture goes and
    // no data of zero size or drawn past its edge is made.
    auto data = BitmapData::create(pixelSide(area.width), pixelSide(area.height), true, 0x00000000u);
    if (data == nullptr) {
        bitmap.setBitmapData(nullptr);
        return;
    }
    platform::geom::Matrix matrix = object.matrix();
    matrix.tx = -area.x;
    matrix.ty = -area.y;
    data->draw(object, matrix, object.colorTransform(), true);
    bitmap.setBitmapData(std::move(data));
    bitmap.setSmoothing(true);
    bitmap.setX(object.matrix().tx + area.x);
    bitmap.setY(object.matrix().ty + area.y);
}

} // namespace ui::util
