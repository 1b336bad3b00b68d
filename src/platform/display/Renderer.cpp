/*
 * Walks the display tree depth first, painting an object's own content and then its children in
 * order, so later ones cover earlier ones. Each object passes through draw, which paints it
 * straight on the target or by way of a layer; the layer is itself filled by drawPlain, and a mask
 * goes through draw again one level deeper. A "frame" context has the matrix before the scroll
 * rectangle's shift, a "content" context the one after it.
 */
#include "platform/display/Renderer.h"

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FilteredLayer.h"
#include "platform/display/RenderContext.h"
#include "platform/filters/FilterChain.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform::display {

namespace {

// A mask met at this depth is ignored and its object painted unmasked, which also ends masks that
// lead back to themselves.
constexpr int maxMaskDepth = 8;

// The shift comes before the frame's matrix: with a scroll rectangle at x = 30, content at x = 30
// lands on the frame's origin.
geom::Matrix contentWorld(const DisplayObject& object, const geom::Matrix& frameWorld) {
    geom::Matrix m;
    if (const auto& scroll = object.scrollRect()) {
        m.translate(-scroll->x, -scroll->y);
    }
    m.concat(frameWorld);
    return m;
}

// Both parts count: a multiplier of 0 with an offset of 255 still shows.
bool invisible(const geom::ColorTransform& ct) {
    return ct.alphaMultiplier <= 0.0 && ct.alphaOffset <= 0.0;
}

} // namespace

void Renderer::drawRoot(const DisplayObject& root, const RenderContext& context) {
    if (!invisible(context.colour())) {
        draw(root, context);
    }
}

void Renderer::draw(const DisplayObject& object, const RenderContext& frame) {
    if (object.filters().empty() && !(object.mask() && frame.maskDepth() < maxMaskDepth)) {
        drawPlain(object, frame);
    } else {
        drawLayered(object, frame);
    }
}

void Renderer::drawPlain(const DisplayObject& object, const RenderContext& frame) {
    cairo_t* cr = frame.cairo();
    cairo_save(cr);
    if (const auto& scroll = object.scrollRect()) {
        if (scroll->isEmpty() || !frame.applyMatrix()) {
            cairo_restore(cr);
            return;
        }
        // Clipped in the frame's space, before the scroll shift, so the window stays put while
        // content moves beneath it. The clip holds for the children too, until the restore.
        cairo_rectangle(cr, 0, 0, scroll->width, scroll->height);
        cairo_clip(cr);
    }
    const RenderContext content = frame.withWorld(contentWorld(object, frame.world()));
    drawContent(object, content);
    if (const DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) {
            drawChild(*child, content);
        }
    }
    cairo_restore(cr);
}

void Renderer::drawContent(const DisplayObject& object, const RenderContext& content) {
    // A veil of the target's own colour over a target of one colour is skipped (a translucent dark screen
    // over a dark stage): full-size blending costs more than the rest of such a frame.
    if (const auto uniform = content.uniformColour(); uniform && object.keepsUniform(*uniform, content)) {
        // Only the object's own content is skipped: its children are still visited, and the
        // uniform colour stays known for whatever comes next.
        return;
    }
    content.painting();
    object.drawContent(content);
}

void Renderer::drawChild(const DisplayObject& child, const RenderContext& content) {
    // An object serving as a mask is not painted in its place among the children; drawMask paints
    // it for its owner.
    if (!child.visible() || child.maskOwner() != nullptr) {
        return;
    }
    geom::ColorTransform colour = content.colour();
    colour.concat(child.colorTransform());
    if (invisible(colour)) {
        return;
    }
    // The child's matrix applies first, then the parent's; swapped, a parent's scale would not
    // reach the child's position.
    geom::Matrix world = child.matrix();
    world.concat(content.world());
    draw(child, content.withWorld(world).withColour(colour));
}

void Renderer::drawLayered(const DisplayObject& object, const RenderContext& frame) {
    // The layer's context does not carry the uniform colour, so painting there could not reset it
    // for this target.
    frame.painting();
    // What shows within the clip is made from the content around it, as far as the filters reach.
    const geom::Rectangle reached = filters::FilterChain::sources(object.filters(), frame.clipExtents());
    const geom::Rectangle area = object.drawnBounds(frame.world()).pixelBounds().intersection(reached);
    if (area.isEmpty()) {
        return;
    }
    const auto layer = BitmapData::create(static_cast<int>(area.width), static_cast<int>(area.height), true, 0u);
    if (!layer) {
        return;
    }
    cairo_t* layerCr = cairo_create(layer->surface());
    // Calls drawPlain because draw would send the object straight back here.
    drawPlain(object, frame.onLayer(layerCr, area, frame.maskDepth()));
    cairo_destroy(layerCr);
    // Kept on the object from one drawing to the next, and made only once it first needs a layer.
    if (object.m_filteredLayer == nullptr) {
        object.m_filteredLayer = std::make_unique<FilteredLayer>();
    }
    const std::shared_ptr<const BitmapData> filtered = object.m_filteredLayer->filter(layer, object.filters());

    std::shared_ptr<BitmapData> maskLayer;
    // Tested again because an object with filters gets here even when its mask is past the depth
    // limit.
    if (object.mask() && frame.maskDepth() < maxMaskDepth) {
        maskLayer = drawMask(object, contentWorld(object, frame.world()), area, frame);
        if (!maskLayer) {
            // Without a usable mask the object is left out, not shown unmasked.
            return;
        }
    }

    cairo_t* cr = frame.cairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, filtered->surface(), area.x, area.y);
    if (maskLayer) {
        // Only the mask's alpha matters, not its colours: where it is 128 of 255, about half of
        // the layer shows.
        cairo_mask_surface(cr, maskLayer->surface(), area.x, area.y);
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Needs an object that has a mask. The mask goes directly to draw, as drawChild would skip it for
// having an owner; its own visibility and colour transform are therefore not consulted.
std::shared_ptr<BitmapData> Renderer::drawMask(const DisplayObject& object, const geom::Matrix& contentWorld,
                                               const geom::Rectangle& area, const RenderContext& frame) {
    const std::optional<geom::Matrix> maskFrame = object.maskFrameToContent();
    auto maskLayer = BitmapData::create(static_cast<int>(area.width), static_cast<int>(area.height), true, 0u);
    if (!maskFrame || !maskLayer) {
        return nullptr;
    }
    geom::Matrix maskWorld = *maskFrame;
    maskWorld.concat(contentWorld);
    cairo_t* maskCr = cairo_create(maskLayer->surface());
    // The world is set before onLayer, which shifts it by the area's corner; the other way round
    // the shift would be lost. The empty colour transform keeps the fading of the object's
    // ancestors from thinning the mask.
    draw(*object.mask(), frame.withWorld(maskWorld).withColour({}).onLayer(maskCr, area, frame.maskDepth() + 1));
    cairo_destroy(maskCr);
    return maskLayer;
}

} // namespace platform::display
