#pragma once

#include "platform/display/FilteredLayer.h"
#include "platform/display/Fwd.h"
#include "platform/events/EventDispatcher.h"
#include "platform/filters/Fwd.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/utils/PropertyHolder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

// A node of the display tree, always held by std::shared_ptr; the parent keeps its children, a child
// points back to its parent. Each object has a content space (where its drawing and children live);
// a scroll rectangle shows only that part of the content, moved to the origin, then the matrix places
// it in the parent. Events travel along the parent chain (see EventDispatcher). An object joining a stage
// gets addedToStage, then every object below it does (parents first); leaving, they get removedFromStage
// the same way while they are still on it.
//
// Setters ignore values that are not finite: the object keeps its former value.
class DisplayObject : public events::EventDispatcher, public utils::PropertyHolder {
public:
    using FilterList = std::vector<std::shared_ptr<filters::BitmapFilter>>;

    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    [[nodiscard]] double x() const { return m_matrix.tx; }
    void setX(double v);
    [[nodiscard]] double y() const { return m_matrix.ty; }
    void setY(double v);
    [[nodiscard]] double scaleX() const { return m_scaleX; }
    void setScaleX(double v);
    [[nodiscard]] double scaleY() const { return m_scaleY; }
    void setScaleY(double v);
    // Degrees, kept in (-180, 180].
    [[nodiscard]] double rotation() const { return m_rotation; }
    void setRotation(double degrees);
    // The alpha multiplier of the colour transform, kept in [0, 1].
    [[nodiscard]] double alpha() const { return m_colour.alphaMultiplier; }
    void setAlpha(double v);
    [[nodiscard]] bool visible() const { return m_visible; }
    void setVisible(bool v);
    [[nodiscard]] const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Size of the bounds (strokes included) as the parent sees them. Setting one changes the scale;
    // an object without content keeps its scale.
    [[nodiscard]] double width() const;
    virtual void setWidth(double v);
    [[nodiscard]] double height() const;
    virtual void setHeight(double v);

    [[nodiscard]] const geom::Matrix& matrix() const { return m_matrix; }
    void setMatrix(const geom::Matrix& m);
    [[nodiscard]] const geom::ColorTransform& colorTransform() const { return m_colour; }
    void setColorTransform(const geom::ColorTransform& ct);
    // Content space to global (the root's parent space), through every ancestor and scroll rectangle.
    [[nodiscard]] geom::Matrix concatenatedMatrix() const;
    // Content space to the parent's content space.
    [[nodiscard]] geom::Matrix toParentMatrix() const;

    [[nodiscard]] DisplayObjectContainer* parent() const { return m_parent; }
    // The root of the tree when that root is a stage; null otherwise.
    [[nodiscard]] DisplayObjectContainer* stage() const { return m_stage; }

    // Copies of the filters, applied in order when the object is drawn.
    [[nodiscard]] const FilterList& filters() const { return m_filters; }
    void setFilters(const FilterList& filters);
    [[nodiscard]] const std::optional<geom::Rectangle>& scrollRect() const { return m_scrollRect; }
    void setScrollRect(const std::optional<geom::Rectangle>& rect);

    // The object's shape (its drawn alpha) limits what is shown of this one. A mask is not drawn as
    // content itself; a mask without a parent sits in this object's parent space. Refused (false) for
    // this object itself, one of its ancestors, or a mask whose own mask chain leads back here.
    [[nodiscard]] const std::shared_ptr<DisplayObject>& mask() const { return m_mask; }
    bool setMask(std::shared_ptr<DisplayObject> mask);
    // The object this one masks, or null.
    [[nodiscard]] DisplayObject* maskOwner() const { return m_maskOwner; }

    // Bounds in target's content space, strokes included (getBounds) or not (getRect); filters never count.
    [[nodiscard]] geom::Rectangle getBounds(const DisplayObject& target) const;
    [[nodiscard]] geom::Rectangle getRect(const DisplayObject& target) const;
    // Bounds in this object's content space, children and masks included.
    [[nodiscard]] geom::Rectangle localBounds(bool withStrokes) const;
    // Where drawing the object through frameWorld (its frame space, before its scroll rectangle, to a target's
    // pixels) can put pixels: its content's and its visible descendants', within its scroll rectangle, grown by
    // the filters of each; empty where it draws nothing.
    [[nodiscard]] geom::Rectangle drawnBounds(const geom::Matrix& frameWorld) const;

    [[nodiscard]] geom::Point localToGlobal(const geom::Point& local) const;
    // A point that no longer maps back (a zero scale on the way) gives NaN coordinates.
    [[nodiscard]] geom::Point globalToLocal(const geom::Point& global) const;

    // Whether a global point is on the object: within its global bounds, or with shapeFlag on its
    // drawn shapes (filled areas, strokes, bitmap and text rectangles) inside scroll rectangles and masks.
    // Invisible descendants are left out.
    [[nodiscard]] bool hitTestPoint(double x, double y, bool shapeFlag = false) const;

    // Readable by name: name, x, y, width, height, scaleX, scaleY, rotation, alpha, visible, parent, stage.
    [[nodiscard]] std::optional<utils::PropertyValue> getPublicProperty(std::string_view name) const override;

protected:
    DisplayObject() = default;

    // What the object draws itself, in content space, children excluded.
    [[nodiscard]] virtual geom::Rectangle contentBounds(bool withStrokes) const;
    // Where drawContent through world puts pixels, in the target's pixels; by default its bounds through world.
    [[nodiscard]] virtual geom::Rectangle drawnContentBounds(const geom::Matrix& world) const;
    virtual void drawContent(const RenderContext& context) const;
    // Whether drawing the content through the context leaves a target that is all the opaque colour
    // 0xFFRRGGBB as it is, so that it need not be drawn there. A class that draws content answers for it.
    [[nodiscard]] virtual bool keepsUniform(std::uint32_t colour, const RenderContext& context) const;
    [[nodiscard]] virtual bool hitContent(const geom::Point& local) const;
    [[nodiscard]] virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    [[nodiscard]] events::EventDispatcher* parentDispatcher() const override;

private:
    friend class DisplayObjectContainer;
    friend class Renderer;
    friend class StageChanges;

    // Moves this object and everything below it to stage (null: off any stage), with the stage events.
    void setStage(DisplayObjectContainer* stage);
    // The same without events, for a stage being made or a parent being destroyed.
    void assignStage(DisplayObjectContainer* stage);
    // Sends a new event of type to this object and to everything below it, parents first, skipping objects
    // that are no longer on `stage` when their turn comes.
    void dispatchToSubtree(std::string_view type, const DisplayObjectContainer* stage);

    void updateMatrixFromParts();
    // Mask frame space (before its scroll) to this object's content space.
    [[nodiscard]] std::optional<geom::Matrix> maskFrameToContent() const;
    [[nodiscard]] bool hitsShape(const geom::Point& global, const geom::Matrix& contentToGlobal, int maskDepth) const;

    geom::Matrix m_matrix;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_rotation = 0.0;
    geom::ColorTransform m_colour;
    bool m_visible = true;
    std::string m_name;
    DisplayObjectContainer* m_parent = nullptr;
    DisplayObjectContainer* m_stage = nullptr;
    bool m_leavingStage = false;
    // Listed by its stage's StageChanges since its last picture.
    bool m_changePending = false;
    FilterList m_filters;
    // Made on the first draw through the filters.
    mutable std::unique_ptr<FilteredLayer> m_filteredLayer;
    std::optional<geom::Rectangle> m_scrollRect;
    std::shared_ptr<DisplayObject> m_mask;
    DisplayObject* m_maskOwner = nullptr;
};

} // namespace platform::display
