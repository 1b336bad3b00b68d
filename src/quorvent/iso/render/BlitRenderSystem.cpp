/*
 * Draws the entities' images into one shared texture, which a single platform bitmap shows. In
 * each frame preRender sorts the nodes, fits the texture to the wanted size and clears it, and
 * then render draws from the lowest render index up. Both need an active camera and the node list,
 * which is held between addToEngine and removeFromEngine. createTexture is the place where the
 * texture is replaced, and it keeps the bitmap and the stored size in step with it.
 */
#include "quorvent/iso/render/BlitRenderSystem.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "quorvent/core/Engine.h"
#include "quorvent/display/img/ImageFilters.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/tools/sort/SortFunctions.h"

#include <algorithm>
#include <cmath>

namespace quorvent::iso::render {

using nodes::BlitRenderNode;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::PixelSnapping;

BlitRenderSystem::BlitRenderSystem(const std::shared_ptr<platform::display::DisplayObjectContainer>& renderLayer)
    : RenderSystem(renderLayer, [this](double time) { doRender(time); }),
      m_renderBitmap(std::make_shared<Bitmap>(nullptr, PixelSnapping::auto_, true)) {
    // A one-pixel texture from the start means that preRender has a size to compare with and a
    // bitmap to clear before the first real size is known.
    createTexture(1, 1);
}

void BlitRenderSystem::addToEngine(core::Engine& engine) {
    RenderSystem::addToEngine(engine);
    // The layer is held weakly; if it is gone, the bitmap simply gets no parent.
    if (const auto layer = m_renderLayer.lock()) {
        layer->addChild(m_renderBitmap);
    }
    m_nodeList = &engine.getNodeList<BlitRenderNode>();
}

void BlitRenderSystem::removeFromEngine(core::Engine& engine) {
    RenderSystem::removeFromEngine(engine);
    m_nodeList = nullptr;
    // The bitmap is asked for its parent instead of using the layer, so it is also detached when
    // it was moved elsewhere.
    if (auto* parent = m_renderBitmap->parent()) {
        parent->removeChild(m_renderBitmap.get());
    }
}

std::int32_t BlitRenderSystem::sortFunction(const BlitRenderNode* a, const BlitRenderNode* b) const {
    return tools::sort::SortFunctions::ascendingInt(a->display->renderIndex, b->display->renderIndex);
}

// Merely records the wish; the next preRender applies it. A call with (800, 0) leaves the flag
// false, so the camera's view decides both sides.
void BlitRenderSystem::setTextureDimension(std::int32_t width, std::int32_t height) {
    m_requestRenderWidth = width;
    m_requestRenderHeight = height;
    m_textureDimensionsHandmade = width > 0 && height > 0;
}

void BlitRenderSystem::setBgTextureColor(std::uint32_t color) {
    m_textureBgColor = color;
}

void BlitRenderSystem::doRender(double) {
    preRender();
    render();
}

void BlitRenderSystem::createTexture(std::int32_t width, std::int32_t height) {
    if (m_renderTexture != nullptr) {
        // Frees the old pixels at once. A pointer kept from texture() then refers to a disposed
        // bitmap, so callers should fetch it anew after a size change.
        m_renderTexture->dispose();
    }
    m_renderTexture = BitmapData::create(width, height, true, m_textureBgColor);
    m_renderBitmap->setBitmapData(m_renderTexture);
    m_renderBitmap->setSmoothing(true);
    m_renderBitmap->setPixelSnapping(PixelSnapping::auto_);
    m_renderWidth = width;
    m_renderHeight = height;
}

std::int32_t BlitRenderSystem::side(double length, std::int32_t max) {
    const double whole = std::floor(length + 0.5);
    // Also catches NaN, for which each comparison is false. A length of 0.4 gives 1, 799.5 gives
    // 800, and 5000 with a maximum of 4096 gives 4096.
    if (!(whole >= 1)) {
        return 1;
    }
    // The limit is applied while the value is still a double, so the conversion cannot overflow.
    return static_cast<std::int32_t>(std::min<double>(whole, max));
}

void BlitRenderSystem::preRender() {
    // A stable sort keeps entities of equal render index in the same order from frame to frame, so
    // overlapping images do not swap places.
    m_nodeList->stableSort([this](const BlitRenderNode* a, const BlitRenderNode* b) { return sortFunction(a, b); });
    const auto& view = activeCamera->getSize();
    const std::int32_t width = side(m_textureDimensionsHandmade ? m_requestRenderWidth : view.x, m_maxRenderWidth);
    const std::int32_t height = side(m_textureDimensionsHandmade ? m_requestRenderHeight : view.y, m_maxRenderHeight);
    // A new bitmap is made just when a side really changes, which spares an allocation per frame.
    if (width != m_renderWidth || height != m_renderHeight) {
        createTexture(width, height);
    }
    // Without this fill the new images are drawn over those of the frame before.
    if (clearEachFrame) {
        m_renderTexture->fillRect(m_renderTexture->rect(), m_textureBgColor);
    }
}

void BlitRenderSystem::render() {
    double zoom = activeCamera->getZoomScale();
    const auto& camera = activeCamera->getPosition();
    if (m_textureDimensionsHandmade) {
        // A view side under one pixel counts as one, so that the fit stays finite.
        const auto& view = activeCamera->getSize();
        // The smaller ratio makes the whole view fit. A 400 x 300 texture and an 800 x 500 view
        // give min(0.5, 0.6) = 0.5, so a camera zoom of 2 becomes 1. INT32_MAX keeps the view's
        // own size from being cut to the texture limit.
        const double scale =
            std::min(double(m_renderWidth) / side(view.x, INT32_MAX), double(m_renderHeight) / side(view.y, INT32_MAX));
        activeCamera->textureRenderScale = scale;
        zoom *= scale;
    }
    for (BlitRenderNode* node = m_nodeList->head(); node != nullptr; node = node->next) {
        const auto& display = *node->display;
        const auto& image = display.getImage();
        if (!display.visible || image == nullptr || image->datas == nullptr) {
            continue;
        }
        const auto& coords = *node->position->coords;
        const bool exact = !image->isRealDiffSignificant();
        // The image offset grows with the entity's scale, and zoom applies to the whole distance
        // from the camera. With zoom 2, coordinate 100, offset -10, scale 1.5 and camera 50, x is
        // 2 * (100 - 15 - 50) = 70.
        const double x = zoom * (coords.x + image->getRealOffsetX() * display.get_scaleX() - camera.x);
        const double y = zoom * (coords.y + image->getRealOffsetY() * display.get_scaleY() - camera.y);
        image->datas->render(*m_renderTexture, x, y, zoom * display.get_scaleX(), zoom * display.get_scaleY(),
                             *display.filters, exact);
    }
    // Drawn after the images so that the markers lie on top of them.
    if (showRefPoints) {
        drawRefPoints(zoom, camera.x, camera.y);
    }
}

void BlitRenderSystem::drawRefPoints(double zoom, double cameraX, double cameraY) {
    const auto& marker = standard::components::RefPoint::representation()->bitmapData();
    if (marker == nullptr) {
        return;
    }
    for (auto* node = m_refPointList->head(); node != nullptr; node = node->next) {
        // Placed like the entities' images, so that markers stay on their points at any zoom.
        const auto& coords = *node->position->coords;
        const platform::geom::Point at(zoom * (coords.x - cameraX), zoom * (coords.y - cameraY));
        // Zoom moves the marker but does not scale it: its pixels are copied at their own size,
        // with the top left corner on the point.
        m_renderTexture->copyPixels(*marker, marker->rect(), at, true);
    }
}

} // namespace quorvent::iso::render
