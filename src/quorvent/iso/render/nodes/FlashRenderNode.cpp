/*
 * Keeps a sprite and its bitmap in step with an entity's display. activate() subscribes to the
 * display's signals and then calls the same handlers once by hand, so the starting state and later
 * changes take one path. Each frame reaches the bitmap through show(), and deactivate() undoes
 * both the subscriptions and the objects.
 */
#include "quorvent/iso/render/nodes/FlashRenderNode.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "quorvent/display/img/ImageFilters.h"

namespace quorvent::iso::render::nodes {

using platform::display::Bitmap;
using platform::display::PixelSnapping;
using platform::display::Sprite;

void FlashRenderNode::scaleChanged(double scaleX, double scaleY) {
    displayObject->setScaleX(scaleX);
    displayObject->setScaleY(scaleY);
}

void FlashRenderNode::imageChanged(const std::shared_ptr<standard::components::Display::Image>& image) {
    if (image == nullptr || image->datas == nullptr) {
        return;
    }
    // The unfiltered frame is kept because applyFilters() starts from it. Showing it replaces a
    // copy baked earlier, so baked filters need another applyFilters() call after a new frame.
    m_originalImageBitmapData = image->datas->getImage(1, 1);
    m_imageBitmap->setX(image->getRealOffsetX());
    m_imageBitmap->setY(image->getRealOffsetY());
    show(m_originalImageBitmapData);
}

void FlashRenderNode::filtersChanged(const FilterList& filters) {
    displayObject->setFilters(filters);
}

void FlashRenderNode::deactivate() {
    display->imageChanged.remove(this, &FlashRenderNode::imageChanged);
    display->scaleChanged.remove(this, &FlashRenderNode::scaleChanged);
    // Unsubscribes from the list held since activate(), not from display->filters, which may point
    // to another list by now.
    if (m_listenedFilters != nullptr) {
        m_listenedFilters->changed.remove(this, &FlashRenderNode::filtersChanged);
        m_listenedFilters = nullptr;
    }
    if (displayObject != nullptr) {
        displayObject->removeChild(m_imageBitmap.get());
        m_imageBitmap = nullptr;
        displayObject = nullptr;
    }
}

void FlashRenderNode::createDisplayObject() {
    displayObject = std::make_shared<Sprite>();
    m_imageBitmap = std::make_shared<Bitmap>(nullptr, PixelSnapping::auto_, false);
    displayObject->addChild(m_imageBitmap);
}

void FlashRenderNode::applyFilters() {
    if (m_imageBitmap->bitmapData() == nullptr) {
        return;
    }
    if (!display->filters->empty()) {
        // Filters run in place on a clone, so each one works on the result of the one before while
        // the original frame stays unfiltered for the next call.
        auto copy = m_originalImageBitmapData->clone();
        for (const auto& filter : display->filters->get()) {
            copy->applyFilter(*copy, copy->rect(), platform::geom::Point(0, 0), *filter);
        }
        show(copy);
    } else if (m_imageBitmap->bitmapData() != m_originalImageBitmapData) {
        show(m_originalImageBitmapData);
    }
}

void FlashRenderNode::activate() {
    if (displayObject == nullptr) {
        createDisplayObject();
    }
    display->imageChanged.add(this, &FlashRenderNode::imageChanged);
    m_listenedFilters = display->filters;
    if (m_listenedFilters != nullptr) {
        m_listenedFilters->changed.add(this, &FlashRenderNode::filtersChanged);
    }
    display->scaleChanged.add(this, &FlashRenderNode::scaleChanged);
    if (display->getImage() != nullptr) {
        imageChanged(display->getImage());
    }
    scaleChanged(display->get_scaleX(), display->get_scaleY());
    // A display without a filter list passes an empty one, which clears the sprite's filters.
    filtersChanged(m_listenedFilters != nullptr ? m_listenedFilters->get() : FilterList{});
}

void FlashRenderNode::show(const std::shared_ptr<platform::display::BitmapData>& data) {
    // Smoothing and snapping are set with each new frame, overriding the values
    // createDisplayObject() gave the bitmap.
    m_imageBitmap->setBitmapData(data);
    m_imageBitmap->setSmoothing(true);
    m_imageBitmap->setPixelSnapping(PixelSnapping::never);
}

} // namespace quorvent::iso::render::nodes
