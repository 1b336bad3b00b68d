/*
 * Builds random display lists and changes them step by step, painting each state twice: by a
 * StageCanvas, which may paint only the area that changed, and whole on a fresh picture. The two
 * must agree within the rounding of a clip. One random engine decides everything in a scene, so a
 * seed stands for a scene with its changes, and a log of the calls is printed when a picture
 * differs. A count of changes without a known place tells whether the canvas had the chance to
 * paint by area. A second test does the same for a scaled bitmap and allows no difference at all.
 */
#include "platform/MainLoop.h"
#include "platform/app/StageCanvas.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Graphics;
using platform::display::Shape;
using platform::display::Sprite;
using platform::geom::Rectangle;

namespace {

// Besides sizing the stage, these give the range of random places, and compare() uses the width to
// turn a pixel's index into a position.
constexpr int stageWidth = 160;
constexpr int stageHeight = 120;

// The same draws from a seed on every machine (the standard distributions may differ between libraries).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}
    // `n` must be above zero, as it is the divisor. The result runs from 0 to n - 1.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // The engine gives 32 bits, so dividing by 2 to the 32nd gives a share from 0 up to but not
    // including 1.
    double between(double low, double high) { return low + (high - low) * (m_engine() / 4294967296.0); }
    // A coordinate: on a whole pixel, on a half one or anywhere.
    double place(double low, double high) {
        // With whole numbers as limits each of the three forms stays within them: 23.7 out of (1,
        // 24) becomes 24, 23.5 or 23.7.
        const double v = between(low, high);
        switch (below(3)) {
            case 0:
                return std::round(v);
            case 1:
                return std::floor(v) + 0.5;
            default:
                // Two decimals keep the number short enough for the log to print in full, as a
                // stream shows six digits by default.
                return std::round(v * 100.0) / 100.0;
        }
    }
    // Colours carry no alpha; callers that need a pixel add it in the top byte.
    std::uint32_t colour() {
        static const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x808080, 0x12A4E0};
        return colours[below(std::size(colours))];
    }

private:
    std::mt19937 m_engine;
};

// A random display list on a stage, and the record of every call that made and changed it, which replays it.
class RandomScene {
public:
    // Scene and changes draw from the same engine, so adding, dropping or moving a single draw
    // gives other scenes for the same seeds.
    explicit RandomScene(std::uint32_t seed) : m_dice(seed) {
        m_stage.setSize(stageWidth, stageHeight);
        log() << "stage.setSize(" << stageWidth << ", " << stageHeight << ")\n";
        // One to five objects directly on the stage, each possibly with a tree of its own below
        // it.
        const int count = 1 + m_dice.below(5);
        for (int i = 0; i < count; ++i) {
            add(m_stage, make(0));
        }
        if (m_dice.chance(30)) {
            setMask();
        }
        // Made now, as drawing counts as a change that may show anywhere: added later, each is placed.
        for (int i = 0; i < 2; ++i) {
            // The result can be dropped, as made() keeps the object in `m_objects`, where
            // offStage() finds it later.
            make(1);
        }
    }

    platform::display::Stage& stage() { return m_stage; }
    [[nodiscard]] std::string record() const { return m_log.str(); }
    // A heading in the record, so that the calls between two pictures can be told apart.
    void picture(int number) { log() << "-- picture " << number << "\n"; }

    // One change through a public call, or a few.
    void change() {
        // Three quarters of the steps make one change, the others one to three, so that several
        // changed areas in one picture come up as well.
        const int count = 1 + (m_dice.chance(25) ? m_dice.below(3) : 0);
        for (int i = 0; i < count; ++i) {
            changeOnce();
        }
    }

private:
    std::ostringstream& log() { return m_log; }

    // An object is named by its index in `m_objects`. Names stay true for the whole record because
    // that list only grows.
    std::string nameOf(const DisplayObject* object) const {
        if (object == &m_stage) {
            return "stage";
        }
        for (std::size_t i = 0; i < m_objects.size(); ++i) {
            if (m_objects[i].get() == object) {
                return "o" + std::to_string(i);
            }
        }
        return "?";
    }
    std::string nameOf(const std::shared_ptr<DisplayObject>& object) const { return nameOf(object.get()); }

    template <class T>
    std::shared_ptr<T> made(std::shared_ptr<T> object, const char* kind) {
        // Keeps the object alive after it is taken off the stage, so it can be changed while away
        // and put back.
        m_objects.push_back(object);
        log() << nameOf(object.get()) << " = " << kind << "\n";
        return object;
    }

    // Adds one to three elements to whatever the graphics already hold, each with its own fill or
    // line, and logs each call with the values used.
    void draw(Graphics& graphics, const std::string& name) {
        const int elements = 1 + m_dice.below(3);
        for (int i = 0; i < elements; ++i) {
            const double x = m_dice.place(-10, 20);
            const double y = m_dice.place(-10, 20);
            const double w = m_dice.place(1, 24);
            const double h = m_dice.place(1, 24);
            // Six in ten elements are filled; the rest are lines, whose width reaches beyond the
            // path's own bounds and has to count in the area painted.
            if (m_dice.chance(60)) {
                const std::uint32_t c = m_dice.colour();
                const double alpha = m_dice.chance(70) ? 1.0 : 0.5;
                graphics.beginFill(c, alpha);
                log() << name << ".graphics.beginFill(" << c << ", " << alpha << ")\n";
            } else {
                // A line of thickness zero is tried in a fifth of the cases; the others are 1 to
                // 16 wide.
                const double thickness = m_dice.chance(20) ? 0.0 : m_dice.place(1, 16);
                const auto scale = m_dice.chance(50) ? platform::display::LineScaleMode::none
                                                     : platform::display::LineScaleMode::normal;
                // The casts count on each of these enumerations having its values at 0, 1 and 2.
                const auto caps = static_cast<platform::display::CapsStyle>(m_dice.below(3));
                const auto joints = static_cast<platform::display::JointStyle>(m_dice.below(3));
                const std::uint32_t c = m_dice.colour();
                graphics.lineStyle(thickness, c, 1.0, false, scale, caps, joints, 3.0);
                log() << name << ".graphics.lineStyle(" << thickness << ", " << c << ", 1, false, scaleMode "
                      << static_cast<int>(scale) << ", caps " << static_cast<int>(caps) << ", joints "
                      << static_cast<int>(joints) << ", 3)\n";
            }
            switch (m_dice.below(5)) {
                case 0:
                    graphics.drawRect(x, y, w, h);
                    log() << name << ".graphics.drawRect(" << x << ", " << y << ", " << w << ", " << h << ")\n";
                    break;
                case 1:
                    graphics.drawCircle(x, y, w / 2);
                    log() << name << ".graphics.drawCircle(" << x << ", " << y << ", " << w / 2 << ")\n";
                    break;
                case 2:
                    graphics.drawEllipse(x, y, w, h);
                    log() << name << ".graphics.drawEllipse(" << x << ", " << y << ", " << w << ", " << h << ")\n";
                    break;
                case 3:
                    graphics.drawRoundRect(x, y, w, h, 6);
                    log() << name << ".graphics.drawRoundRect(" << x << ", " << y << ", " << w << ", " << h << ", 6)\n";
                    break;
                // An open path of a line and a curve. The curve's first point (x, y + h) only
                // pulls it and is not on it, so bounds taken from the points alone are wider than
                // the curve.
                default:
                    graphics.moveTo(x, y);
                    graphics.lineTo(x + w, y + h / 3);
                    graphics.curveTo(x, y + h, x + w / 2, y + h);
                    log() << name << ".graphics.moveTo(" << x << ", " << y << "); lineTo(" << x + w << ", " << y + h / 3
                          << "); curveTo(" << x << ", " << y + h << ", " << x + w / 2 << ", " << y + h << ")\n";
                    break;
            }
            graphics.endFill();
        }
    }

    std::shared_ptr<BitmapData> pixels() {
        const int w = 2 + m_dice.below(24);
        const int h = 2 + m_dice.below(24);
        const bool transparent = m_dice.chance(50);
        const std::uint32_t fill = 0xFF000000u | m_dice.colour();
        auto bitmap =
            BitmapData::create(w, h, transparent, transparent && m_dice.chance(50) ? 0x80000000u | fill : fill);
        // Starts inside the bitmap but may reach past its edge: in a width of 10, x = 7 with a
        // width of 8 ends at 15, and the fill has to be clipped.
        const Rectangle part(m_dice.below(w), m_dice.below(h), 1 + m_dice.below(w), 1 + m_dice.below(h));
        const std::uint32_t colour = (m_dice.chance(50) ? 0xFF000000u : 0x00000000u) | m_dice.colour();
        bitmap->fillRect(part, colour);
        // Added before the log line, so the newest bitmap is p with the last index. Callers of
        // pixels() count on that when they name it.
        m_pixels.push_back(bitmap);
        log() << "p" << m_pixels.size() - 1 << " = BitmapData(" << w << ", " << h << ", " << transparent << ", " << fill
              << "); fillRect(" << part.x << ", " << part.y << ", " << part.width << ", " << part.height << ", "
              << colour << ")\n";
        return bitmap;
    }

    std::shared_ptr<DisplayObject> make(int depth) {
        // Kinds 0 to 2 are shapes, 3 to 5 bitmaps, 6 to 9 sprites. From depth 3 on only the first
        // six can come up, so no further sprites are made and the recursion ends.
        const int kind = m_dice.below(depth < 3 ? 10 : 6);
        std::shared_ptr<DisplayObject> object;
        if (kind < 3) {
            auto shape = made(std::make_shared<Shape>(), "Shape");
            draw(shape->graphics(), nameOf(shape));
            object = shape;
        } else if (kind < 6) {
            auto bitmap =
                made(std::make_shared<Bitmap>(pixels(), static_cast<platform::display::PixelSnapping>(m_dice.below(3)),
                                              m_dice.chance(50)),
                     "Bitmap");
            log() << nameOf(bitmap) << ": bitmapData p" << m_pixels.size() - 1 << ", snapping "
                  << static_cast<int>(bitmap->pixelSnapping()) << ", smoothing " << bitmap->smoothing() << "\n";
            object = bitmap;
        } else {
            auto sprite = made(std::make_shared<Sprite>(), "Sprite");
            if (m_dice.chance(40)) {
                draw(sprite->graphics(), nameOf(sprite));
            }
            const int children = m_dice.below(4);
            for (int i = 0; i < children; ++i) {
                // The child is complete, with its own children and properties, before it gets a
                // parent.
                add(*sprite, make(depth + 1));
            }
            object = sprite;
        }
        // Children near their parent's origin, so that a parent's bounds are not the whole stage.
        if (depth == 0) {
            // The depth decides here, not nested(): the object has no parent yet, so nested()
            // would take a deep child for one at the top and spread it over the stage.
            setX(*object);
            setY(*object);
        } else {
            place(*object);
        }
        // Each kind of property with a chance of its own; filters are the likeliest, as they spread the most.
        static const int chances[] = {15, 15, 25, 15, 5, 10, 10, 35, 15};
        // The index serves twice, for the chance and as the case number in setProperty(), so the
        // table and that switch must stay in the same order. Width and height are left to later
        // changes.
        for (int property = 0; property < static_cast<int>(std::size(chances)); ++property) {
            if (m_dice.chance(chances[property])) {
                setProperty(*object, property);
            }
        }
        return object;
    }

    void add(DisplayObjectContainer& parent, const std::shared_ptr<DisplayObject>& child) {
        parent.addChild(child);
        log() << nameOf(&parent) << ".addChild(" << nameOf(child) << ")\n";
    }

    void place(DisplayObject& object) {
        const double x = m_dice.place(-15, 30);
        const double y = m_dice.place(-15, 30);
        object.setX(x);
        object.setY(y);
        log() << nameOf(&object) << ".x = " << x << "; y = " << y << "\n";
    }

    // Across the stage at its top, near its parent's origin below.
    [[nodiscard]] bool nested(const DisplayObject& object) const {
        // An object without a parent does not count as nested, so one held off the stage gets a
        // place from the range of the whole stage.
        return object.parent() != nullptr && object.parent() != &m_stage;
    }
    void setX(DisplayObject& object) {
        // From a little outside the left edge to the right one, so objects are also cut by the
        // stage's border.
        const double v = nested(object) ? m_dice.place(-15, 30) : m_dice.place(-20, stageWidth);
        object.setX(v);
        log() << nameOf(&object) << ".x = " << v << "\n";
    }
    void setY(DisplayObject& object) {
        const double v = nested(object) ? m_dice.place(-15, 30) : m_dice.place(-20, stageHeight);
        object.setY(v);
        log() << nameOf(&object) << ".y = " << v << "\n";
    }

    // Writes its own text into the middle of the log line that setFilters() has opened, so it must
    // not be called without that frame around it.
    std::shared_ptr<platform::filters::BitmapFilter> filter() {
        const std::uint32_t c = m_dice.colour();
        const double blurX = m_dice.chance(20) ? 0.0 : m_dice.place(0, 24);
        // Half the filters blur alike both ways; the others get a second amount, so that mixing up
        // the two directions would show.
        const double blurY = m_dice.chance(50) ? blurX : m_dice.place(0, 24);
        const int quality = 1 + m_dice.below(3);
        const bool inner = m_dice.chance(30);
        const bool knockout = m_dice.chance(15);
        if (m_dice.chance(50)) {
            const double strength = m_dice.chance(50) ? 2.0 : 1.0;
            log() << "GlowFilter(" << c << ", 1, " << blurX << ", " << blurY << ", " << strength << ", " << quality
                  << ", inner " << inner << ", knockout " << knockout << ")";
            return std::make_shared<platform::filters::GlowFilter>(c, 1.0, blurX, blurY, strength, quality, inner,
                                                                   knockout);
        }
        // A negative distance throws the shadow the opposite way, so the area has to grow on the
        // side away from the angle.
        const double distance = m_dice.place(-12, 12);
        const double angle = m_dice.chance(50) ? 45.0 * m_dice.below(8) : m_dice.between(0, 360);
        const bool hide = m_dice.chance(30);
        log() << "DropShadowFilter(" << distance << ", " << angle << ", " << c << ", 1, " << blurX << ", " << blurY
              << ", 1, " << quality << ", inner " << inner << ", knockout " << knockout << ", hideObject " << hide
              << ")";
        return std::make_shared<platform::filters::DropShadowFilter>(distance, angle, c, 1.0, blurX, blurY, 1.0,
                                                                     quality, inner, knockout, hide);
    }

    void setFilters(DisplayObject& object) {
        DisplayObject::FilterList list;
        // One list in five is empty, which takes the object's filters off: the area they used to
        // cover must then be painted again.
        const int count = m_dice.chance(20) ? 0 : 1 + m_dice.below(2);
        log() << nameOf(&object) << ".filters = [";
        for (int i = 0; i < count; ++i) {
            // filter() logs the filter before the comma or bracket is added, which keeps the
            // record in reading order.
            list.push_back(filter());
            log() << (i + 1 < count ? ", " : "");
        }
        log() << "]\n";
        object.setFilters(list);
    }

    void setScrollRect(DisplayObject& object) {
        if (m_dice.chance(20)) {
            object.setScrollRect(std::nullopt);
            log() << nameOf(&object) << ".scrollRect = null\n";
            return;
        }
        // In a tenth of the cases the width is drawn from -30 up instead of from 1, so an empty or
        // backward rectangle comes up too.
        const Rectangle rect(m_dice.place(-10, 20), m_dice.place(-10, 20),
                             m_dice.place(m_dice.chance(10) ? -30 : 1, 60), m_dice.place(1, 60));
        object.setScrollRect(rect);
        log() << nameOf(&object) << ".scrollRect = (" << rect.x << ", " << rect.y << ", " << rect.width << ", "
              << rect.height << ")\n";
    }

    // A shape to mask with, in the tree or held off the stage.
    void setMask() {
        // Chosen before the mask is made, so the new shape cannot be picked as its own owner.
        const auto owner = anyObject(true);
        auto mask = made(std::make_shared<Shape>(), "Shape");
        draw(mask->graphics(), nameOf(mask));
        setX(*mask);
        setY(*mask);
        // Three homes for a mask: in the tree on the stage, inside a sprite that is off it, or
        // without a parent.
        switch (m_dice.below(3)) {
            case 0:
                if (auto* parent = anyContainer(true)) {
                    add(*parent, mask);
                }
                break;
            case 1: {
                auto holder = made(std::make_shared<Sprite>(), "Sprite");
                add(*holder, mask);
                // Remembered so that a later change can move the holder, which moves the mask
                // without touching it.
                m_holders.push_back(holder);
                break;
            }
            default:
                break;
        }
        // A refusal is a valid outcome and is only logged; both paintings then show the scene
        // without that mask.
        const bool taken = owner->setMask(mask);
        log() << nameOf(owner) << ".mask = " << nameOf(mask) << (taken ? "" : " (refused)") << "\n";
    }

    // Any object made, or one on the stage.
    std::shared_ptr<DisplayObject> anyObject(bool onStage) {
        std::vector<std::shared_ptr<DisplayObject>> found;
        for (const auto& object : m_objects) {
            if (!onStage || object->stage() == &m_stage) {
                found.push_back(object);
            }
        }
        if (found.empty()) {
            // The list is not empty here: the constructor makes at least one object before
            // anything asks for one.
            return m_objects.front();
        }
        return found[static_cast<std::size_t>(m_dice.below(static_cast<int>(found.size())))];
    }
    // An object of its own off any stage, or a new one.
    std::shared_ptr<DisplayObject> offStage() {
        // Takes the first that fits, without a draw. Objects in use as a mask are passed over, so
        // the mask cases keep their shapes.
        for (const auto& object : m_objects) {
            if (object->parent() == nullptr && object->stage() == nullptr && object->maskOwner() == nullptr) {
                return object;
            }
        }
        return make(1);
    }
    DisplayObjectContainer* anyContainer(bool onStage) {
        // The stage is in the list from the start, so there is a container to return even when no
        // sprite was made.
        std::vector<DisplayObjectContainer*> found{&m_stage};
        for (const auto& object : m_objects) {
            if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get());
                container != nullptr && (!onStage || object->stage() == &m_stage)) {
                found.push_back(container);
            }
        }
        return found[static_cast<std::size_t>(m_dice.below(static_cast<int>(found.size())))];
    }

    // A property other than the place.
    void setOther(DisplayObject& object) { setProperty(object, m_dice.below(10)); }

    // Cases 0 to 8 match the chances in make(). setOther() draws from 0 to 9, and 9 lands in the
    // default case, which sets the width or the height.
    void setProperty(DisplayObject& object, int property) {
        const std::string name = nameOf(&object);
        switch (property) {
            case 0: {
                // One in five is negative, which mirrors the object, so its bounds lie on the
                // other side of its origin.
                const double v = m_dice.chance(20) ? -m_dice.between(0.2, 2) : m_dice.between(0.2, 2.5);
                object.setScaleX(v);
                log() << name << ".scaleX = " << v << "\n";
                break;
            }
            case 1: {
                const double v = m_dice.between(0.2, 2.5);
                object.setScaleY(v);
                log() << name << ".scaleY = " << v << "\n";
                break;
            }
            case 2: {
                // Three in ten are quarter turns, where edges stay on the pixel grid; the rest are
                // at any angle.
                const double v = m_dice.chance(30) ? 90.0 * m_dice.below(4) : m_dice.between(-180, 180);
                object.setRotation(v);
                log() << name << ".rotation = " << v << "\n";
                break;
            }
            case 3: {
                const double v = m_dice.chance(5) ? 0.0 : m_dice.between(0.2, 1);
                object.setAlpha(v);
                log() << name << ".alpha = " << v << "\n";
                break;
            }
            case 4: {
                // A hidden object is shown again, without a draw as the condition stops there. A
                // visible one is hidden nine times in ten.
                const bool v = !object.visible() || m_dice.chance(10);
                object.setVisible(v);
                log() << name << ".visible = " << v << "\n";
                break;
            }
            case 5: {
                // Only the red and blue multipliers and the red and alpha offsets vary; the alpha
                // offset of -60 makes the object fainter by a fixed amount.
                platform::geom::ColorTransform ct(m_dice.between(0, 1), 1, m_dice.between(0, 1), 1,
                                                  m_dice.chance(50) ? 0 : 120, 0, 0, m_dice.chance(80) ? 0 : -60);
                object.setColorTransform(ct);
                log() << name << ".colorTransform = (" << ct.redMultiplier << ", 1, " << ct.blueMultiplier << ", 1, "
                      << ct.redOffset << ", 0, 0, " << ct.alphaOffset << ")\n";
                break;
            }
            case 6: {
                // Mirrored, skewed and nearly flat forms can all come up. The matrix brings a
                // place of its own from the range of the whole stage, for nested objects as well.
                const platform::geom::Matrix m(m_dice.between(-1.5, 2), m_dice.between(-0.8, 0.8),
                                               m_dice.between(-0.8, 0.8), m_dice.between(-1.5, 2),
                                               m_dice.place(-20, stageWidth), m_dice.place(-20, stageHeight));
                object.setMatrix(m);
                log() << name << ".matrix = (" << m.a << ", " << m.b << ", " << m.c << ", " << m.d << ", " << m.tx
                      << ", " << m.ty << ")\n";
                break;
            }
            case 7:
                setFilters(object);
                break;
            case 8:
                setScrollRect(object);
                break;
            default: {
                const double v = m_dice.place(1, 80);
                if (m_dice.chance(50)) {
                    object.setWidth(v);
                    log() << name << ".width = " << v << "\n";
                } else {
                    object.setHeight(v);
                    log() << name << ".height = " << v << "\n";
                }
                break;
            }
        }
    }

    // Picks one kind of change out of sixteen, with moves and properties on several numbers to
    // make them likelier. Some cases find nothing to do, and the picture must then stay as it is.
    void changeOnce() {
        // One time in five the object may come from anywhere, so changes to things off the stage
        // are tried too; those must not disturb the picture.
        const auto object = anyObject(m_dice.chance(80));
        const std::string name = nameOf(object);
        switch (m_dice.below(16)) {
            case 0:
            case 1:
                setX(*object);
                break;
            case 2:
                setY(*object);
                break;
            case 3:
            case 4:
            case 5:
                setOther(*object);
                break;
            case 6:
                // Puts an object onto a container, reusing one that lies off the stage if there is
                // any.
                add(*anyContainer(m_dice.chance(80)), offStage());
                break;
            case 7:
                if (object->parent() != nullptr) {
                    // Logged before the call, as the parent can no longer be asked for once the
                    // child is removed.
                    log() << nameOf(object->parent()) << ".removeChild(" << name << ")\n";
                    object->parent()->removeChild(object.get());
                }
                break;
            case 8:
                if (auto* parent = object->parent()) {
                    // The parent has at least this child, so the number given to the dice is not
                    // zero.
                    const int index = m_dice.below(parent->numChildren());
                    log() << nameOf(parent) << ".setChildIndex(" << name << ", " << index << ")\n";
                    parent->setChildIndex(object.get(), index);
                }
                break;
            case 9:
                if (auto* parent = object->parent()) {
                    // Names a single child and leaves its siblings out of the list.
                    std::vector<DisplayObject*> order{object.get()};
                    log() << nameOf(parent) << ".orderChildren([" << name << "])\n";
                    parent->orderChildren(order);
                }
                break;
            case 10: {
                auto* parent = anyContainer(m_dice.chance(80));
                // One more than the number of children, so the place after the last is possible
                // too, and an empty container works.
                const int index = m_dice.below(parent->numChildren() + 1);
                // The object may be the container itself or hold it, and cannot go inside itself.
                // Such a refusal is only marked in the record.
                const bool moved = parent->addChildAt(object, index);
                log() << nameOf(parent) << ".addChildAt(" << name << ", " << index << ")" << (moved ? "" : " (refused)")
                      << "\n";
                break;
            }
            case 11:
                if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object)) {
                    const int which = m_dice.below(3);
                    if (which == 0) {
                        const auto next = pixels();
                        // Comes after pixels(), so the last index is that of the new bitmap.
                        log() << name << ".bitmapData = p" << m_pixels.size() - 1 << "\n";
                        bitmap->setBitmapData(next);
                    } else if (which == 1) {
                        const auto snapping = static_cast<platform::display::PixelSnapping>(m_dice.below(3));
                        log() << name << ".pixelSnapping = " << static_cast<int>(snapping) << "\n";
                        bitmap->setPixelSnapping(snapping);
                    } else {
                        log() << name << ".smoothing = " << !bitmap->smoothing() << "\n";
                        bitmap->setSmoothing(!bitmap->smoothing());
                    }
                } else if (!m_pixels.empty()) {
                    const int which = m_dice.below(static_cast<int>(m_pixels.size()));
                    const std::uint32_t colour = 0xFF000000u | m_dice.colour();
                    log() << "p" << which << ".setPixel32(1, 1, " << colour << ")\n";
                    // Pixel (1, 1) exists in each of these bitmaps, as pixels() makes them at
                    // least 2 by 2. The one picked may have been replaced on its Bitmap, and the
                    // write then shows nowhere.
                    m_pixels[static_cast<std::size_t>(which)]->setPixel32(1, 1, colour);
                }
                break;
            case 12:
                if (m_dice.chance(50)) {
                    setMask();
                } else {
                    log() << name << ".mask = null\n";
                    // Also done to objects that have no mask, where it should change nothing.
                    object->setMask(nullptr);
                }
                break;
            case 13:
                // A mask moves, in the tree or held off the stage, or what holds it does.
                if (!m_holders.empty() && m_dice.chance(50)) {
                    const auto& holder = m_holders[static_cast<std::size_t>(m_dice.below(int(m_holders.size())))];
                    setX(*holder);
                } else if (object->mask() != nullptr) {
                    setX(*object->mask());
                } else {
                    setY(*object);
                }
                break;
            case 14:
                if (auto shape = std::dynamic_pointer_cast<Shape>(object)) {
                    // Without the clear, the new elements are added to the old ones, so the
                    // shape's area can only grow; with it, the old area has to be painted over.
                    if (m_dice.chance(30)) {
                        log() << name << ".graphics.clear()\n";
                        shape->graphics().clear();
                    }
                    draw(shape->graphics(), name);
                } else {
                    setOther(*object);
                }
                break;
            default:
                // The stage's own place, which its picture does not show, or its colour.
                if (m_dice.chance(80)) {
                    // Should leave the picture as it is, and would show as a difference if the
                    // canvas took the stage's place into account.
                    const double v = m_dice.place(-20, 20);
                    m_stage.setX(v);
                    log() << "stage.x = " << v << "\n";
                } else {
                    const std::uint32_t c = m_dice.colour();
                    m_stage.setColor(c);
                    log() << "stage.color = " << c << "\n";
                }
                break;
        }
    }

    Dice m_dice;
    // Declared before the stage, which is built with a reference to it and so has to be destroyed
    // first.
    platform::MainLoop m_loop;
    platform::display::Stage m_stage{m_loop};
    // Every object made, on the stage or off it, masks and holders included; nothing is taken out.
    std::vector<std::shared_ptr<DisplayObject>> m_objects;
    // Keeps bitmaps that no object shows any longer, so that their indices in the record stay
    // valid.
    std::vector<std::shared_ptr<BitmapData>> m_pixels;
    // Sprites off the stage that hold a mask; setX() on one of them is how a mask moves through
    // its parent.
    std::vector<std::shared_ptr<Sprite>> m_holders;
    std::ostringstream m_log;
};

// The stage painted whole on a picture of its own, which counts as no change.
void paintWhole(const platform::display::Stage& stage, BitmapData& picture) {
    // Needs its name: an unnamed temporary would end at once. While it lives, this drawing is not
    // counted as a change; otherwise the canvas would find an unplaced change before its next
    // picture and the area painting would go untested.
    const platform::display::PictureChanges::Painting painting;
    picture.fillAndDraw(stage.color(), stage, picture.rect());
}

// Cairo smooths an edge over fifteen rows of samples a pixel, and an edge that crosses the area painted may gain or
// lose one of them: the rounding of a clip, never more than a fifteenth of a channel. A pixel left from an earlier
// picture or painted from a wrong place differs by more.
constexpr int clipRounding = 255 / 15;

// `pixels` counts those beyond the rounding, `most` is the largest difference in a channel, and
// `x` and `y` are where that one lies. All zero means the pictures agree.
struct Difference {
    int pixels = 0;
    int most = 0;
    int x = 0;
    int y = 0;
};

// Where two opaque pictures of the stage's size differ by more than a clip's rounding.
Difference compare(const BitmapData& a, const BitmapData& b) {
    Difference found;
    const std::uint32_t* left = a.pixels().data();
    const std::uint32_t* right = b.pixels().data();
    // Both pictures must have this many pixels and be `stageWidth` wide, or the positions reported
    // would be wrong.
    const int count = a.width() * a.height();
    for (int i = 0; i < count; ++i) {
        if (left[i] == right[i]) {
            continue;
        }
        int most = 0;
        // Shifts of 0, 8 and 16 take blue, green and red. Alpha is left out, as both pictures are
        // opaque.
        for (int shift = 0; shift < 24; shift += 8) {
            most = std::max(most, std::abs(int((left[i] >> shift) & 0xFFu) - int((right[i] >> shift) & 0xFFu)));
        }
        // The limit is 255 / 15 = 17, so a channel off by 17 still passes and one off by 18
        // counts.
        if (most > clipRounding) {
            ++found.pixels;
            if (most > found.most) {
                // Carries the count over while replacing the rest. With equal differences the
                // first one found stays.
                found = {found.pixels, most, i % stageWidth, i / stageWidth};
            }
        }
    }
    return found;
}

std::vector<std::uint32_t> seeds() {
    if (const char* one = std::getenv("AREA_PAINTING_SEED")) {
        // Text that is not a number is read as 0, which then is the seed.
        return {static_cast<std::uint32_t>(std::strtoul(one, nullptr, 10))};
    }
    std::vector<std::uint32_t> all;
    // The default run covers seeds 1 to 300, each its own scene.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        all.push_back(seed);
    }
    return all;
}

} // namespace

// Each picture of one canvas, painted by area where only placed changes happened, is the picture of the same scene
// painted whole. AREA_PAINTING_SEED=n replays one seed.
TEST(AreaPainting, EveryPictureIsTheSceneAsPaintedWhole) {
    constexpr int changes = 6;
    // Counts the steps whose changes all had a known place. With 300 seeds and six changes there
    // are 1800 such steps, and more than 900 must count; with a single seed, more than 3 of 6.
    int byArea = 0;
    const std::vector<std::uint32_t> all = seeds();
    for (const std::uint32_t seed : all) {
        RandomScene scene(seed);
        // One canvas for all pictures of a scene: what it carries over from one to the next is
        // what is being tested, so a new one per step would prove nothing.
        platform::app::StageCanvas canvas;
        const auto whole = BitmapData::create(stageWidth, stageHeight, false);
        std::uint64_t unplaced = 0;
        for (int step = 0; step <= changes; ++step) {
            if (step > 0) {
                scene.change();
                // `unplaced` was read after the last picture. If the count still stands there once
                // the scene has changed, each of those changes told where it shows.
                byArea += unplaced == platform::display::PictureChanges::unplacedCount() ? 1 : 0;
            }
            scene.picture(step);
            // Refers to the picture the canvas handed out, so it is compared within this step,
            // before the canvas draws again.
            const BitmapData& picture = *canvas.draw(scene.stage());
            unplaced = platform::display::PictureChanges::unplacedCount();
            paintWhole(scene.stage(), *whole);
            const Difference found = compare(picture, *whole);
            // Stops at the first difference, since later pictures build on this one. The message
            // carries the seed and the calls so far, which is enough to repeat it.
            ASSERT_EQ(found.pixels, 0) << "seed " << seed << ", picture " << step << ": " << found.pixels
                                       << " pixels differ, by up to " << found.most << " at (" << found.x << ", "
                                       << found.y << "); replay with AREA_PAINTING_SEED=" << seed << ":\n"
                                       << scene.record();
        }
    }
    // Most pictures are painted by area, or the comparison would show little.
    EXPECT_GT(byArea, static_cast<int>(all.size()) * changes / 2);
}

// A bitmap drawn scaled or turned, as the game is in a window of another shape than its own: the part painted anew
// samples it as the whole picture does, edges and all.
TEST(AreaPainting, AScaledBitmapIsSampledAsInTheWholePicture) {
    // A fixed seed, so the 24 turns are the same in each run.
    Dice dice(7);
    for (int turn = 0; turn < 24; ++turn) {
        platform::MainLoop loop;
        platform::display::Stage stage(loop);
        // Not the size compare() assumes for its positions, so this test compares the pixels
        // directly.
        stage.setSize(120, 90);
        auto pixels = BitmapData::create(24, 18, true, 0xFF00FF00u);
        for (int dot = 0; dot < 60; ++dot) {
            // Scattered dots on plain green, so that sampling even one source pixel aside changes
            // the result.
            pixels->setPixel32(dice.below(24), dice.below(18), 0xFF000000u | dice.colour());
        }
        // Smoothing is off in turns 0, 3, 6 and so on and on in the other two thirds, so both ways
        // of sampling are covered.
        auto bitmap = std::make_shared<Bitmap>(pixels, platform::display::PixelSnapping::never, turn % 3 != 0);
        bitmap->setMatrix({dice.between(1.1, 3), dice.between(-0.4, 0.4), dice.between(-0.4, 0.4), dice.between(1.1, 3),
                           dice.place(0, 40), dice.place(0, 30)});
        // A small opaque square on top. Moving it is the only change between the two pictures.
        auto marker = std::make_shared<Bitmap>(BitmapData::create(6, 6, false, 0xFF000000u));
        marker->setX(dice.below(80));
        marker->setY(dice.below(60));
        stage.addChild(bitmap);
        stage.addChild(marker);
        platform::app::StageCanvas canvas;
        canvas.draw(stage);
        // Uncovers the old place and covers the new one, so the bitmap beneath has to be sampled
        // again in just that part.
        marker->setX(dice.below(80));
        const BitmapData& picture = *canvas.draw(stage);
        const auto whole = BitmapData::create(120, 90, false);
        paintWhole(stage, *whole);
        const auto painted = picture.pixels();
        const auto expected = whole->pixels();
        // Exact equality, without the allowance for clip rounding.
        EXPECT_TRUE(std::equal(painted.begin(), painted.end(), expected.begin(), expected.end())) << "turn " << turn;
    }
}
