/*
 * Holds the transform, visibility, filters, mask and scroll rectangle of one node in a display
 * tree, and answers questions about bounds, coordinates and hits from them. Queries climb the
 * parent pointers to build a matrix from content to the root, or descend through asContainer() to
 * take in the children. The matrix is what geometry is computed from; scale and rotation are kept
 * beside it as parts, so a change on one side has to be carried to the other. Setters report
 * changes through StageChanges or PictureChanges. Stage membership spreads down the subtree, with
 * events sent before leaving and after joining.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/StageChanges.h"
#include "platform/events/WatchedPtr.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/filters/FilterChain.h"
#include "platform/utils/PropertyTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::display {

namespace {

// Bounds how far hitsShape follows masks of masks; past it a mask is ignored. setMask checks only
// the direct chain of masks, so a child inside a mask can still lead back to an earlier object,
// and this limit ends that recursion.
constexpr int maxMaskDepth = 8;

bool finite(const geom::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// Exact zeros at whole quarter turns keep axis-aligned transforms axis-aligned.
double snap(double v) {
    // At 90 degrees std::cos gives about 6e-17 instead of 0, and at 180 degrees std::sin gives
    // about 1.2e-16; both become 0 here.
    return std::abs(v) < 1e-15 ? 0.0 : v;
}

// Brings an angle into the range above -180 up to and including 180: 270 becomes -90, -270 becomes
// 90, and -180 becomes 180.
double normaliseDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r > 180.0) {
        r -= 360.0;
    } else if (r <= -180.0) {
        r += 360.0;
    }
    return r;
}

// Moves the top left corner of the scroll rectangle to the origin; without a scroll rectangle it
// is the identity.
geom::Matrix scrollShift(const std::optional<geom::Rectangle>& scroll) {
    return scroll ? geom::Matrix(1, 0, 0, 1, -scroll->x, -scroll->y) : geom::Matrix();
}

// A display object as a property value; null stays null.
utils::PropertyValue holder(const DisplayObject* object) {
    if (object == nullptr) {
        return std::monostate{};
    }
    return static_cast<const utils::PropertyHolder*>(object);
}

} // namespace

// The mask may be shared and outlive this object, so its back pointer is cleared before it would
// dangle. The reverse case needs no care: an owner holds its mask by shared pointer, so an object
// in use as a mask is not destroyed.
DisplayObject::~DisplayObject() {
    if (m_mask) {
        m_mask->m_maskOwner = nullptr;
    }
}

events::EventDispatcher* DisplayObject::parentDispatcher() const {
    return m_parent;
}

void DisplayObject::setStage(DisplayObjectContainer* stage) {
    // While its removed-from-stage listeners run, a move asked for by one of them only changes the tree;
    // the container that removes the object settles its stage afterwards.
    if (m_stage == stage || m_leavingStage) {
        return;
    }
    // Listeners run while m_stage still holds the old stage, both so that they can read it and
    // because dispatchToSubtree skips objects whose stage differs. Moving straight from one stage
    // to another sends both events.
    if (m_stage != nullptr) {
        m_leavingStage = true;
        dispatchToSubtree(events::Event::REMOVED_FROM_STAGE, m_stage);
        m_leavingStage = false;
    }
    // The whole subtree gets its new stage before the added-to-stage listeners run, so a listener
    // on a parent already finds the children on the stage.
    assignStage(stage);
    if (stage != nullptr) {
        dispatchToSubtree(events::Event::ADDED_TO_STAGE, stage);
    }
}

void DisplayObject::assignStage(DisplayObjectContainer* stage) {
    // StageChanges is told while m_stage still names the stage being left.
    if (m_stage != stage) {
        StageChanges::leaving(*this);
    }
    m_stage = stage;
    // The descent does not depend on whether this object's own stage changed, so a child that
    // differs from its parent is still brought into line.
    if (const DisplayObjectContainer* container = asContainer()) {
        for (const auto& child : container->children()) {
            child->assignStage(stage);
        }
    }
}

void DisplayObject::dispatchToSubtree(std::string_view type, const DisplayObjectContainer* stage) {
    // Listeners may change the tree: the objects to visit, parents first, are fixed before the first one.
    std::vector<events::WatchedPtr<DisplayObject>> subtree;
    // A lambda cannot name itself, so it receives itself as `self` in order to recurse.
    const auto collect = [&subtree](const auto& self, DisplayObject& object) -> void {
        subtree.emplace_back(&object);
        if (const DisplayObjectContainer* container = object.asContainer()) {
            for (const auto& child : container->children()) {
                self(self, *child);
            }
        }
    };
    collect(collect, *this);
    for (const auto& watched : subtree) {
        DisplayObject* object = watched.get();
        // An earlier listener may have destroyed this object or moved it to another stage; in
        // either case it is passed over.
        if (object != nullptr && object->m_stage == stage) {
            // A new event for each object, so that whatever one object's listeners do to it does
            // not carry over to the next.
            events::Event event(type);
            object->dispatchEvent(event);
        }
    }
}

// Position lives only in the matrix, so the scale and rotation parts need no update.
void DisplayObject::setX(double v) {
    if (std::isfinite(v)) {
        StageChanges::assign(*this, m_matrix.tx, v);
    }
}

void DisplayObject::setY(double v) {
    if (std::isfinite(v)) {
        StageChanges::assign(*this, m_matrix.ty, v);
    }
}

void DisplayObject::setScaleX(double v) {
    if (std::isfinite(v)) {
        m_scaleX = v;
        updateMatrixFromParts();
    }
}

void DisplayObject::setScaleY(double v) {
    if (std::isfinite(v)) {
        m_scaleY = v;
        updateMatrixFromParts();
    }
}

void DisplayObject::setRotation(double degrees) {
    if (std::isfinite(degrees)) {
        m_rotation = normaliseDegrees(degrees);
        updateMatrixFromParts();
    }
}

void DisplayObject::setAlpha(double v) {
    if (std::isfinite(v)) {
        // Only the alpha multiplier changes and the rest of the colour transform stays. The value
        // is clamped here, so 1.5 is stored as 1; setColorTransform stores its values as given.
        StageChanges::assign(*this, m_colour.alphaMultiplier, std::clamp(v, 0.0, 1.0));
    }
}

// Rebuilds the matrix from the parts and keeps the translation. With scaleX 2, scaleY 3 and
// rotation 90 it gives a = 0, b = 2, c = -3, d = 0. A skew set through setMatrix is lost here,
// because the parts cannot express it.
void DisplayObject::updateMatrixFromParts() {
    const double radians = m_rotation * std::numbers::pi / 180.0;
    const double cs = snap(std::cos(radians));
    const double sn = snap(std::sin(radians));
    StageChanges::assign(
        *this, m_matrix,
        geom::Matrix(m_scaleX * cs, m_scaleX * sn, -m_scaleY * sn, m_scaleY * cs, m_matrix.tx, m_matrix.ty));
}

void DisplayObject::setMatrix(const geom::Matrix& m) {
    // An equal matrix leaves the parts alone too, so a negative scaleX set through setScaleX
    // survives reading the matrix and writing it back.
    if (!finite(m) || m == m_matrix) {
        return;
    }
    StageChanges::note(*this);
    m_matrix = m;
    m_scaleX = std::hypot(m.a, m.b);
    m_scaleY = std::hypot(m.c, m.d);
    // A mirrored matrix has a negative determinant, and the flip is assigned to scaleY. For a =
    // -2, d = 3 the parts become scaleX 2, scaleY -3 and rotation 180, from which
    // updateMatrixFromParts builds the same matrix again.
    if (m.a * m.d - m.b * m.c < 0.0) {
        m_scaleY = -m_scaleY;
    }
    m_rotation = normaliseDegrees(std::atan2(m.b, m.a) * 180.0 / std::numbers::pi);
}

void DisplayObject::setColorTransform(const geom::ColorTransform& ct) {
    StageChanges::assign(*this, m_colour, ct);
}

void DisplayObject::setVisible(bool v) {
    StageChanges::assign(*this, m_visible, v);
}

// Measured in the parent's space, strokes included, so it depends on rotation: a 100 x 50 box
// turned by 90 degrees is 50 wide.
double DisplayObject::width() const {
    return toParentMatrix().transformBounds(localBounds(true)).width;
}

double DisplayObject::height() const {
    return toParentMatrix().transformBounds(localBounds(true)).height;
}

// The parent-space width of a w x h box is |a| w + |c| h; only scaleX (in a) is solved for, so a
// quarter-turned object, whose width hangs on scaleY alone, keeps its scale.
void DisplayObject::setWidth(double v) {
    const geom::Rectangle local = localBounds(true);
    const double radians = m_rotation * std::numbers::pi / 180.0;
    const double along = std::abs(std::cos(radians)) * local.width;
    const double rest = v - std::abs(m_matrix.c) * local.height;
    // For a 100 x 50 box at 30 degrees with scaleY 1, the height contributes 25, so a width of
    // 198.2 leaves 173.2 over 86.6 and scaleX becomes 2. A negative rest means that scaleY alone
    // already exceeds the width asked for, and nothing changes. The scale is solved from the local
    // bounds, not the current width, so an object at scaleX 0 can be widened again; copysign keeps
    // a mirrored object mirrored.
    if (std::isfinite(v) && along > 1e-12 && rest >= 0.0) {
        setScaleX(std::copysign(rest / along, m_scaleX));
    }
}

// Height: |b| w + |d| h, solved for scaleY.
void DisplayObject::setHeight(double v) {
    const geom::Rectangle local = localBounds(true);
    const double radians = m_rotation * std::numbers::pi / 180.0;
    const double along = std::abs(std::cos(radians)) * local.height;
    const double rest = v - std::abs(m_matrix.b) * local.width;
    // The same box at 30 degrees with scaleX 1 gets 50 of its height from its width, so a height
    // of 136.6 leaves 86.6 over 43.3 and scaleY becomes 2.
    if (std::isfinite(v) && along > 1e-12 && rest >= 0.0) {
        setScaleY(std::copysign(rest / along, m_scaleY));
    }
}

// The scroll shift comes before the object's own matrix: with a scroll rectangle at x = 10 and a
// translation of 5, content at x = 10 lands at 5 in the parent.
geom::Matrix DisplayObject::toParentMatrix() const {
    geom::Matrix m = scrollShift(m_scrollRect);
    m.concat(m_matrix);
    return m;
}

// Runs to the topmost parent and includes its matrix, whether or not the object is on a stage.
// "Global" in the methods below means this space.
geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix m = toParentMatrix();
    for (const DisplayObject* p = m_parent; p != nullptr; p = p->m_parent) {
        m.concat(p->toParentMatrix());
    }
    return m;
}

void DisplayObject::setFilters(const FilterList& filters) {
    StageChanges::note(*this);
    m_filteredLayer.reset();
    m_filters.clear();
    for (const auto& filter : filters) {
        if (filter) {
            // Filters are cloned and null entries dropped, so the list read by drawnBounds needs
            // no null checks.
            m_filters.push_back(filter->clone());
        }
    }
}

// No value removes the scroll rectangle. An empty one is accepted and hides everything, as
// drawnBounds shows; one with a non-finite number leaves the old one in place.
void DisplayObject::setScrollRect(const std::optional<geom::Rectangle>& rect) {
    if (rect && !(std::isfinite(rect->x) && std::isfinite(rect->y) && std::isfinite(rect->width) &&
                  std::isfinite(rect->height))) {
        return;
    }
    StageChanges::assign(*this, m_scrollRect, rect);
}

bool DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask) {
        // The walk starts at this object, so neither the object itself nor one of its ancestors
        // can become its mask. A refusal changes nothing.
        for (const DisplayObject* p = this; p != nullptr; p = p->m_parent) {
            if (p == mask.get()) {
                return false;
            }
        }
        // Refuses a chain of masks that leads back here: if B already masks A, then A cannot
        // become the mask of B.
        for (const DisplayObject* m = mask.get(); m != nullptr; m = m->m_mask.get()) {
            if (m == this) {
                return false;
            }
        }
        // An object masks one owner at a time, so the previous owner loses it. The `mask`
        // parameter keeps the object alive through the reset.
        if (mask->m_maskOwner != nullptr && mask->m_maskOwner != this) {
            mask->m_maskOwner->m_mask.reset();
        }
    }
    // The old link is cleared before the new one is set. With the same mask passed again, the
    // reverse order would leave it without an owner.
    if (m_mask) {
        m_mask->m_maskOwner = nullptr;
    }
    PictureChanges::note();
    m_mask = std::move(mask);
    if (m_mask) {
        m_mask->m_maskOwner = this;
    }
    return true;
}

// Bounds in content coordinates, before this object's own matrix. A scroll rectangle replaces the
// content and the children entirely; otherwise children count even when they are hidden or serve
// as masks.
geom::Rectangle DisplayObject::localBounds(bool withStrokes) const {
    if (m_scrollRect) {
        return *m_scrollRect;
    }
    geom::Rectangle bounds = contentBounds(withStrokes);
    if (const DisplayObjectContainer* container = asContainer()) {
        for (const auto& child : container->children()) {
            bounds = bounds.unionWith(child->toParentMatrix().transformBounds(child->localBounds(withStrokes)));
        }
    }
    return bounds;
}

// The area that drawing can touch. Unlike localBounds it leaves out hidden children and masks and
// takes in filters. frameWorld must not contain this object's scroll shift, because it is added
// here.
geom::Rectangle DisplayObject::drawnBounds(const geom::Matrix& frameWorld) const {
    if (m_scrollRect && m_scrollRect->isEmpty()) {
        return {};
    }
    geom::Matrix world = scrollShift(m_scrollRect);
    world.concat(frameWorld);
    geom::Rectangle area = drawnContentBounds(world);
    if (const DisplayObjectContainer* container = asContainer()) {
        for (const auto& child : container->children()) {
            if (child->m_visible && child->m_maskOwner == nullptr) {
                // Uses m_matrix rather than toParentMatrix, since the child's drawnBounds adds the
                // child's scroll shift itself and it would otherwise count twice.
                geom::Matrix childWorld = child->m_matrix;
                childWorld.concat(world);
                area = area.unionWith(child->drawnBounds(childWorld));
            }
        }
    }
    if (m_scrollRect) {
        // After the shift the visible part starts at 0, 0, so only the size of the scroll
        // rectangle is used.
        area = area.intersection(frameWorld.transformBounds({0, 0, m_scrollRect->width, m_scrollRect->height}));
    }
    // Filters extend the area after clipping, so their effect may reach past the scroll rectangle.
    return m_filters.empty() ? area : filters::FilterChain::extent(m_filters, area);
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject& target) const {
    if (&target == this) {
        return localBounds(true);
    }
    // Goes up to the root and down into the target, so the result has meaning only when both share
    // a root. With this object at x = 30 and the target at x = 10 under it, the origin lands at
    // 20. A target that cannot be inverted, such as one at scale 0, gives an empty rectangle.
    geom::Matrix toTarget = target.concatenatedMatrix();
    if (!toTarget.invert()) {
        return {};
    }
    geom::Matrix m = concatenatedMatrix();
    m.concat(toTarget);
    return m.transformBounds(localBounds(true));
}

// Same path as getBounds, but strokes are left out.
geom::Rectangle DisplayObject::getRect(const DisplayObject& target) const {
    if (&target == this) {
        return localBounds(false);
    }
    geom::Matrix toTarget = target.concatenatedMatrix();
    if (!toTarget.invert()) {
        return {};
    }
    geom::Matrix m = concatenatedMatrix();
    m.concat(toTarget);
    return m.transformBounds(localBounds(false));
}

geom::Point DisplayObject::localToGlobal(const geom::Point& local) const {
    return concatenatedMatrix().transformPoint(local);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& global) const {
    geom::Matrix m = concatenatedMatrix();
    if (!m.invert()) {
        // With no inverse there is no local point to give; NaN marks this, so callers have to test
        // for it.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return m.transformPoint(global);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    const geom::Matrix m = concatenatedMatrix();
    if (!shapeFlag) {
        // Tests the upright box in global space, so the empty corners around a rotated object
        // count as hits.
        return m.transformBounds(localBounds(true)).contains(x, y);
    }
    return hitsShape({x, y}, m, 0);
}

// Maps the mask's frame, before the mask's own scroll shift, to this object's content. It is empty
// without a mask or when this object's matrix has no inverse.
std::optional<geom::Matrix> DisplayObject::maskFrameToContent() const {
    if (!m_mask) {
        return std::nullopt;
    }
    geom::Matrix m = m_mask->m_matrix;
    // A mask without a parent is placed as if it sat beside this object, under the same parent.
    if (const DisplayObject* space = m_mask->m_parent != nullptr ? m_mask->m_parent : m_parent) {
        m.concat(space->concatenatedMatrix());
    }
    geom::Matrix fromGlobal = concatenatedMatrix();
    if (!fromGlobal.invert()) {
        return std::nullopt;
    }
    m.concat(fromGlobal);
    return m;
}

bool DisplayObject::hitsShape(const geom::Point& global, const geom::Matrix& contentToGlobal, int maskDepth) const {
    geom::Matrix toLocal = contentToGlobal;
    // An object flattened by a zero scale covers no area and cannot be hit.
    if (!toLocal.invert()) {
        return false;
    }
    const geom::Point local = toLocal.transformPoint(global);
    if (m_scrollRect && !m_scrollRect->containsPoint(local)) {
        return false;
    }
    if (m_mask && maskDepth < maxMaskDepth) {
        const std::optional<geom::Matrix> maskFrame = maskFrameToContent();
        if (!maskFrame) {
            return false;
        }
        // From the mask's content through its scroll shift to its frame, then to this object's
        // content, then to global. The mask's own visibility is not tested, so a hidden mask still
        // limits hits.
        geom::Matrix maskContent = scrollShift(m_mask->m_scrollRect);
        maskContent.concat(*maskFrame);
        maskContent.concat(contentToGlobal);
        if (!m_mask->hitsShape(global, maskContent, maskDepth + 1)) {
            return false;
        }
    }
    if (hitContent(local)) {
        return true;
    }
    if (const DisplayObjectContainer* container = asContainer()) {
        const auto& children = container->children();
        // The last child is tried first, but a single hit is enough, so the order affects only the
        // cost.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const DisplayObject& child = **it;
            // Children serving as masks are skipped here; their shape counts only through their
            // owner's mask test above.
            if (!child.m_visible || child.m_maskOwner != nullptr) {
                continue;
            }
            geom::Matrix childToGlobal = child.toParentMatrix();
            childToGlobal.concat(contentToGlobal);
            // maskDepth is passed on unchanged: it grows across masks, not with the depth of the
            // tree.
            if (child.hitsShape(global, childToGlobal, maskDepth)) {
                return true;
            }
        }
    }
    return false;
}

geom::Rectangle DisplayObject::contentBounds(bool) const {
    return {};
}

geom::Rectangle DisplayObject::drawnContentBounds(const geom::Matrix& world) const {
    return world.transformBounds(contentBounds(true));
}

void DisplayObject::drawContent(const RenderContext&) const {}

// True by default because the default drawContent paints nothing, so an area of one colour stays
// that way. A type that draws something has to answer for its own content.
bool DisplayObject::keepsUniform(std::uint32_t, const RenderContext&) const {
    return true;
}

bool DisplayObject::hitContent(const geom::Point&) const {
    return false;
}

std::optional<utils::PropertyValue> DisplayObject::getPublicProperty(std::string_view name) const {
    using utils::PropertyValue;
    // Built once, on the first call, and shared by all display objects. The entries hold functions
    // rather than values, so width and height are computed at the moment they are read.
    static const auto table = utils::PropertyTable<DisplayObject>()
                                  .add("name", [](const DisplayObject& o) { return PropertyValue(o.name()); })
                                  .add("x", [](const DisplayObject& o) { return PropertyValue(o.x()); })
                                  .add("y", [](const DisplayObject& o) { return PropertyValue(o.y()); })
                                  .add("width", [](const DisplayObject& o) { return PropertyValue(o.width()); })
                                  .add("height", [](const DisplayObject& o) { return PropertyValue(o.height()); })
                                  .add("scaleX", [](const DisplayObject& o) { return PropertyValue(o.scaleX()); })
                                  .add("scaleY", [](const DisplayObject& o) { return PropertyValue(o.scaleY()); })
                                  .add("rotation", [](const DisplayObject& o) { return PropertyValue(o.rotation()); })
                                  .add("alpha", [](const DisplayObject& o) { return PropertyValue(o.alpha()); })
                                  .add("visible", [](const DisplayObject& o) { return PropertyValue(o.visible()); })
                                  .add("parent", [](const DisplayObject& o) { return holder(o.parent()); })
                                  .add("stage", [](const DisplayObject& o) { return holder(o.stage()); });
    return table.read(*this, name);
}

} // namespace platform::display
