/*
 * Draws a small stage through a StageCanvas and checks that it paints only when something changed,
 * that it then paints the right picture, and that it reports the right area. The fixture keeps one
 * canvas over several draws, so that it can reuse its earlier picture, and compares it with a new
 * canvas that has to paint everything. The pictures counter tells whether a draw painted, and
 * takeChanged hands over the area changed since it was last asked. The parameterised test runs a
 * list of changes through the same steps: set up, draw, settle, change, draw, compare.
 */
#include "platform/app/StageCanvas.h"

#include "platform/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOverlay.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/ColorTransform.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using platform::app::StageCanvas;
using platform::display::BitmapData;

namespace {

// A page's picture shown over the stage.
class ShownPicture : public platform::display::StageOverlay {
    // Kept for the destructor, which takes the overlay off again, so the stage has to outlive this
    // object.
    platform::display::Stage& m_stage;

public:
    // The stage is handed this object itself, not a copy, and the destructor undoes it. The
    // picture starts out null, so the page shows nothing until a test gives it one.
    ShownPicture(platform::display::Stage& stage, platform::geom::Rectangle port) : m_stage(stage), m_port(port) {
        stage.addOverlay(*this);
    }
    ~ShownPicture() { m_stage.removeOverlay(*this); }
    // Not copyable: a copy would never have been added to the stage, yet its destructor would
    // remove it.
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;

    std::shared_ptr<const BitmapData> picture() override { return m_picture; }
    [[nodiscard]] const platform::geom::Rectangle& viewPort() const override { return m_port; }

    std::shared_ptr<BitmapData> m_picture;
    platform::geom::Rectangle m_port;
};

// A small stage of every kind of object, drawn by one canvas frame after frame.
class StageCanvasTest : public testing::Test {
public:
    // The shape, the text and the holder already exist when this body runs, through their
    // initialisers below. The bitmap is made here because it needs its pixels first.
    StageCanvasTest() : stage(loop), page(stage, {40, 30, 20, 10}) {
        stage.setSize(80, 60);
        // Opaque green under a blue shape. The bitmap covers columns 15 to 24 and the shape 20 to
        // 29, so columns 20 to 24 tell which of them is on top.
        pixels = BitmapData::create(10, 10, true, 0xFF00FF00u);
        bitmap = std::make_shared<platform::display::Bitmap>(pixels);
        // Half below the shape, so that the order of the two shows.
        bitmap->setX(15);
        shape->graphics().beginFill(0x0000FF);
        shape->graphics().drawRect(0, 0, 10, 10);
        shape->setX(20);
        text->setText("one");
        text->setY(30);
        holder->addChild(bitmap);
        holder->addChild(shape);
        holder->addChild(text);
        stage.addChild(holder);
    }

    // The canvas's picture as a list of its pixels, and whether it was painted afresh.
    std::vector<std::uint32_t> drawn(bool& painted) {
        // The canvas counts the pictures it paints, so an unchanged count after draw means the
        // earlier one was used again. The pixels are copied into a list of their own, which later
        // draws cannot alter.
        const std::uint64_t before = canvas.pictures();
        const BitmapData* picture = canvas.draw(stage);
        painted = canvas.pictures() != before;
        const auto all = picture->pixels();
        return {all.begin(), all.end()};
    }
    // Taken from the stage's size at the time of the call, so after a resize it is the new area.
    [[nodiscard]] platform::geom::Rectangle whole() const {
        return {0, 0, double(stage.stageWidth()), double(stage.stageHeight())};
    }
    // The same stage drawn by a canvas of its own.
    std::vector<std::uint32_t> drawnAfresh() {
        // A new canvas has no earlier picture to build on, so its result is the measure for one
        // that repaints only a part.
        StageCanvas fresh;
        const auto all = fresh.draw(stage)->pixels();
        return {all.begin(), all.end()};
    }

    // The order of these members matters: the stage is built on the loop and the page on the
    // stage, and they are destroyed in reverse, so the page can still leave its stage.
    platform::MainLoop loop;
    platform::display::Stage stage;
    ShownPicture page;
    StageCanvas canvas;
    std::shared_ptr<BitmapData> pixels;
    std::shared_ptr<platform::display::Bitmap> bitmap;
    std::shared_ptr<platform::display::Shape> shape = std::make_shared<platform::display::Shape>();
    std::shared_ptr<platform::text::TextField> text = std::make_shared<platform::text::TextField>();
    std::shared_ptr<platform::display::Sprite> holder = std::make_shared<platform::display::Sprite>();
    // Never on the stage.
    std::shared_ptr<platform::display::Sprite> aside = std::make_shared<platform::display::Sprite>();

    // A sprite on the stage holding a disc that glows this much.
    std::shared_ptr<platform::display::Sprite> addGlowing(double blur);
    // Finds the sprite by the name addGlowing gave it, because a change's setup and the change
    // itself are separate functions that share only the fixture. Without such a child the result
    // is null.
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> glowing() const {
        return std::dynamic_pointer_cast<platform::display::Sprite>(stage.getChildByName("glowing"));
    }
};

// One case of the parameterised test. The name becomes part of the test's name, setUp runs before
// the first picture, and make runs once the canvas has settled.
struct Change {
    std::string name;
    std::function<void(StageCanvasTest&)> make;
    // What the stage is like before the first picture, when it is not the fixture's.
    std::function<void(StageCanvasTest&)> setUp = [](StageCanvasTest&) {};
};

class StageCanvasChangeTest : public StageCanvasTest, public testing::WithParamInterface<Change> {};

// The blur is the same across and down. An inner glow falls inside the edges of the object instead
// of around them.
std::shared_ptr<platform::filters::GlowFilter> glow(double blur, bool inner = false) {
    return std::make_shared<platform::filters::GlowFilter>(0xFF0000, 1.0, blur, blur, 2.0, 1, inner);
}

// A red disc of radius 5 around (x, y).
std::shared_ptr<platform::display::Shape> disc(double x, double y) {
    auto shape = std::make_shared<platform::display::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawCircle(x, y, 5);
    return shape;
}

std::shared_ptr<platform::display::Sprite> StageCanvasTest::addGlowing(double blur) {
    auto sprite = std::make_shared<platform::display::Sprite>();
    sprite->setName("glowing");
    // The disc is centred on the sprite's origin, so it shows around (30, 30) on the stage. The
    // glow belongs to the child and not to the sprite, so the canvas has to look at the children
    // to know how far the sprite's drawing reaches.
    auto glowingDisc = disc(0, 0);
    glowingDisc->setFilters({glow(blur)});
    sprite->addChild(glowingDisc);
    sprite->setX(30);
    sprite->setY(30);
    stage.addChild(sprite);
    return sprite;
}

} // namespace

TEST_F(StageCanvasTest, AStillStageIsNotPaintedAgain) {
    bool painted = false;
    const auto first = drawn(painted);
    EXPECT_TRUE(painted);
    for (int frame = 0; frame < 3; ++frame) {
        // Equal pixels alone would not do, since a needless repaint gives the same picture; hence
        // the check of the count as well.
        EXPECT_EQ(drawn(painted), first);
        EXPECT_FALSE(painted) << "frame " << frame;
    }
    // Set again to what they are: nothing changes.
    shape->setX(20);
    text->setText("one");
    bitmap->setBitmapData(pixels);
    // The text is the holder's third child, so index 2 is where it already stands.
    holder->setChildIndex(text.get(), 2);
    EXPECT_EQ(drawn(painted), first);
    EXPECT_FALSE(painted);
    // A renderer clears its drawing every frame, which may hold none.
    auto empty = std::make_shared<platform::display::Shape>();
    holder->addChildAt(empty, 0);
    // Takes in whatever adding the empty shape brings, so that the next draw answers for the clear
    // alone.
    drawn(painted);
    empty->graphics().clear();
    EXPECT_EQ(drawn(painted), first);
    EXPECT_FALSE(painted);
}

TEST_F(StageCanvasTest, AnotherStagesPicturesLeaveThisOneStill) {
    platform::display::Stage other(loop);
    other.setSize(10, 10);
    StageCanvas otherCanvas;
    bool painted = false;
    drawn(painted);
    for (int frame = 0; frame < 3; ++frame) {
        // A new colour in each round, so the other canvas has something to paint every time. If
        // changes were noted without regard to the stage, this one would be painted again too.
        other.setColor(0x010101 * static_cast<std::uint32_t>(frame + 1));
        otherCanvas.draw(other);
        drawn(painted);
        otherCanvas.draw(other);
        drawn(painted);
        EXPECT_FALSE(painted) << "frame " << frame;
    }
}

TEST_F(StageCanvasTest, ACanvasPaintsRightWhenAnotherPaintedTheStageInBetween) {
    bool painted = false;
    drawn(painted);
    // Only the drawing matters here: another canvas has now painted the same stage. What it took
    // in must not be lost to the first canvas, which still has to notice the move that follows.
    drawnAfresh();
    shape->setX(40);
    // C++ leaves open which of the two arguments is worked out first, so the fresh canvas may draw
    // before or after the kept one, and the result has to hold either way.
    EXPECT_EQ(drawn(painted), drawnAfresh());
    EXPECT_TRUE(painted);
}

TEST_F(StageCanvasTest, APagePictureIsPaintedWhenItComesAndWhereItMoves) {
    bool painted = false;
    page.m_picture = BitmapData::create(20, 10, false, 0xFF808080u);
    drawn(painted);
    ASSERT_TRUE(painted);
    drawn(painted);
    EXPECT_FALSE(painted);
    // The picture stays the same object and only its place changes, from (40, 30) to the corner.
    // The old place has to be painted over with the stage, or the picture would show twice.
    page.m_port = {0, 0, 20, 10};
    EXPECT_EQ(drawn(painted), drawnAfresh());
    EXPECT_TRUE(painted);
    // Now the place stays and the picture is another object of the same size, so comparing sizes
    // or places would miss it.
    page.m_picture = BitmapData::create(20, 10, false, 0xFF202020u);
    EXPECT_EQ(drawn(painted), drawnAfresh());
    EXPECT_TRUE(painted);
}

// The least rectangle holding every pixel in which two pictures of a stage's size differ.
platform::geom::Rectangle differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                    int width) {
    // Starts out empty and grows by one pixel at a time, so two equal pictures give an empty
    // rectangle. Both lists must have the same length.
    platform::geom::Rectangle found;
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (a[index] != b[index]) {
            // The pixels lie row by row: at a width of 80, index 2425 is column 25 of row 30.
            const auto x = static_cast<double>(static_cast<int>(index) % width);
            const auto y = static_cast<double>(static_cast<int>(index) / width);
            found = found.unionWith({x, y, 1, 1});
        }
    }
    return found;
}

TEST_P(StageCanvasChangeTest, AChangeIsPaintedInTheNextPictureAndItsAreaIsKnown) {
    GetParam().setUp(*this);
    bool painted = false;
    const auto before = drawn(painted);
    // A first picture has no earlier one to differ from, so all of the stage counts as changed.
    // Asking also empties the record, which the next check relies on.
    EXPECT_EQ(canvas.takeChanged(), whole());
    drawn(painted);
    // The stage must be at rest before the change, or a later repaint could come from the setup;
    // there is no point in going on otherwise.
    ASSERT_FALSE(painted);
    EXPECT_TRUE(canvas.takeChanged().isEmpty());
    // Kept before the change is made, since one of the changes resizes the stage.
    const int width = stage.stageWidth();
    GetParam().make(*this);
    const auto after = drawn(painted);
    EXPECT_TRUE(painted);
    // Makes sure the change can be seen at all. A case that altered no pixel would prove nothing
    // about the painting.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, drawnAfresh());
    // What a window showing the picture before must show anew: exactly where they differ.
    const platform::geom::Rectangle changed = canvas.takeChanged();
    // After a resize the lists differ in length, 80 x 60 = 4800 pixels against 90 x 60 = 5400, and
    // an index no longer means the same place in both. The whole new stage is expected instead.
    if (stage.stageWidth() != width) {
        EXPECT_EQ(changed, whole());
    } else {
        // For "moved" the shape goes from columns 20 to 29 to columns 25 to 34. Columns 20 to 24
        // turn from blue to green and 30 to 34 turn blue, so the rectangle is (20, 0, 15, 10),
        // with the unchanged columns between them inside it. An area that is merely large enough
        // fails.
        EXPECT_EQ(changed, differing(before, after, width));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, StageCanvasChangeTest,
    testing::Values(
        Change{"moved", [](StageCanvasTest& t) { t.shape->setX(25); }},
        Change{"scaled", [](StageCanvasTest& t) { t.shape->setScaleY(2); }},
        Change{"turned", [](StageCanvasTest& t) { t.shape->setRotation(45); }},
        Change{"hidden", [](StageCanvasTest& t) { t.shape->setVisible(false); }},
        Change{"faded", [](StageCanvasTest& t) { t.shape->setAlpha(0.5); }},
        Change{"tinted",
               [](StageCanvasTest& t) {
                   platform::geom::ColorTransform red;
                   // Adds full red to the blue shape, which turns it magenta without touching its
                   // drawing.
                   red.redOffset = 255;
                   t.shape->setColorTransform(red);
               }},
        Change{"placed",
               [](StageCanvasTest& t) {
                   // Moves the holder 3 right and 4 down through its matrix instead of its x and
                   // y, so this way of placing has to be noticed too.
                   t.holder->setMatrix({1, 0, 0, 1, 3, 4});
               }},
        Change{"removed", [](StageCanvasTest& t) { t.holder->removeChild(t.shape.get()); }},
        Change{"added", [](StageCanvasTest& t) { t.stage.addChild(disc(60, 10)); }},
        Change{"put below", [](StageCanvasTest& t) { t.holder->setChildIndex(t.shape.get(), 0); }},
        Change{"ordered",
               [](StageCanvasTest& t) {
                   // The list names the shape alone. Only the bitmap and the shape overlap, so the
                   // picture changes only if these two swap their order.
                   std::vector<platform::display::DisplayObject*> order{t.shape.get()};
                   t.holder->orderChildren(order);
               }},
        Change{"drawn on", [](StageCanvasTest& t) { t.shape->graphics().drawRect(0, 12, 4, 4); }},
        Change{"cleared", [](StageCanvasTest& t) { t.shape->graphics().clear(); }},
        Change{"pixel set", [](StageCanvasTest& t) { t.pixels->setPixel32(1, 1, 0xFFFF0000u); }},
        Change{"pixels written", [](StageCanvasTest& t) { t.pixels->pixels()[2] = 0xFF000000u; }},
        Change{"filled",
               [](StageCanvasTest& t) {
                   // The filled columns 0 to 4 show at 15 to 19 on the stage, just left of the
                   // shape; under it the new colour could not be seen.
                   t.pixels->fillRect({0, 0, 5, 5}, 0xFF0000FFu);
               }},
        Change{"bitmap replaced",
               [](StageCanvasTest& t) { t.bitmap->setBitmapData(BitmapData::create(10, 10, false, 0xFF000000u)); }},
        Change{"filtered",
               [](StageCanvasTest& t) {
                   t.shape->setFilters({std::make_shared<platform::filters::GlowFilter>(0xFF0000, 1.0, 6, 6)});
               }},
        Change{"masked",
               [](StageCanvasTest& t) {
                   auto mask = std::make_shared<platform::display::Shape>();
                   mask->graphics().beginFill(0);
                   // Leaves only the first 5 columns of the holder, so the bitmap and the shape
                   // vanish and the text is cut.
                   mask->graphics().drawRect(0, 0, 5, 60);
                   t.holder->setMask(mask);
               }},
        Change{"moved in a scaled parent", [](StageCanvasTest& t) { t.shape->setX(25); },
               [](StageCanvasTest& t) { t.holder->setScaleX(1.5); }},
        Change{"moved in a glowing parent", [](StageCanvasTest& t) { t.shape->setY(5); },
               [](StageCanvasTest& t) {
                   t.holder->setFilters({std::make_shared<platform::filters::GlowFilter>(0xFF0000, 1.0, 6, 6)});
               }},
        Change{"moved back and forth",
               [](StageCanvasTest& t) {
                   // Three moves between two pictures. Only the old place at (20, 0) and the last
                   // one at (30, 45) were ever painted, so the stops on the way must not widen the
                   // area.
                   t.shape->setX(60);
                   t.shape->setY(45);
                   t.shape->setX(30);
               }},
        Change{"parent and child moved",
               [](StageCanvasTest& t) {
                   // The moves add up: the shape goes from (20, 0) to (10 + 20, 40).
                   t.holder->setX(10);
                   t.shape->setY(40);
               }},
        Change{"moved to another parent", [](StageCanvasTest& t) { t.stage.addChild(t.shape); },
               [](StageCanvasTest& t) { t.holder->setY(7); }},
        Change{"moved and removed",
               [](StageCanvasTest& t) {
                   // The shape is never painted at 60, so the area is just where it stood before.
                   t.shape->setX(60);
                   t.holder->removeChild(t.shape.get());
               }},
        Change{"added and moved",
               [](StageCanvasTest& t) {
                   // At first the disc lies in the stage's left corner, but by the time of the
                   // picture it covers columns 50 to 59. Nothing was painted in the corner, so it
                   // must not count.
                   auto more = disc(5, 5);
                   t.stage.addChild(more);
                   more->setX(50);
               }},
        Change{"mask moved", [](StageCanvasTest& t) { t.holder->mask()->setX(12); },
               [](StageCanvasTest& t) {
                   auto mask = std::make_shared<platform::display::Shape>();
                   mask->graphics().beginFill(0);
                   // The mask ends at column 22 and leaves two columns of the shape. Moved by 12
                   // it covers 12 to 33, which uncovers the rest of the shape and hides the start
                   // of the text.
                   mask->graphics().drawRect(0, 0, 22, 60);
                   t.holder->setMask(mask);
               }},
        Change{"scrolled",
               [](StageCanvasTest& t) { t.holder->setScrollRect(platform::geom::Rectangle(2, 0, 60, 60)); }},
        Change{"moved with its child's glow", [](StageCanvasTest& t) { t.glowing()->setX(60); },
               [](StageCanvasTest& t) { t.addGlowing(24); }},
        Change{"added beside a child whose glow reaches past its glowing parent",
               [](StageCanvasTest& t) { t.glowing()->addChild(t.aside->getChildAt(0)); },
               [](StageCanvasTest& t) {
                   // The sprite's own glow is narrow while its child's is wide, so the reach of
                   // the parent's filter alone would be too small. The disc added later comes to
                   // lie around (60, 50) on the stage.
                   t.addGlowing(24)->setFilters({glow(2)});
                   t.aside->addChild(disc(30, 20));
               }},
        Change{"moved inside a parent's inner glow", [](StageCanvasTest& t) { t.shape->setX(23); },
               [](StageCanvasTest& t) { t.holder->setFilters({glow(12, true)}); }},
        Change{"mask held off the stage moved", [](StageCanvasTest& t) { t.aside->setX(12); },
               [](StageCanvasTest& t) {
                   auto mask = std::make_shared<platform::display::Shape>();
                   mask->graphics().beginFill(0);
                   mask->graphics().drawRect(0, 0, 22, 60);
                   // The mask's parent is not on the stage, yet moving that parent moves the mask
                   // and with it what the holder shows. The canvas cannot rely on changes to
                   // objects on the stage alone.
                   t.aside->addChild(mask);
                   t.holder->setMask(mask);
               }},
        Change{"moved with a line that keeps its width", [](StageCanvasTest& t) { t.shape->setX(40); },
               [](StageCanvasTest& t) {
                   // The line stays 16 pixels wide although the shape shrinks to a quarter. It
                   // reaches 8 pixels beyond the edge, where scaling it along would give 2, so an
                   // area worked out from the scaled drawing would leave parts of the line behind.
                   t.shape->graphics().lineStyle(16, 0x00FF00, 1, false, platform::display::LineScaleMode::none);
                   t.shape->graphics().drawRect(0, 0, 10, 10);
                   t.shape->setScaleX(0.25);
                   t.shape->setScaleY(0.25);
               }},
        Change{"moved beside a bitmap on a half pixel in a glowing parent",
               [](StageCanvasTest& t) { t.shape->setY(6); },
               [](StageCanvasTest& t) {
                   t.holder->setFilters({glow(2)});
                   // The bitmap's edges now fall in the middle of a pixel, at 15.5 and 25.5, and
                   // the shape from 24 on overlaps it. Painting only a part must give the same
                   // blended pixels as painting it all.
                   t.bitmap->setX(15.5);
                   t.shape->setX(24);
                   t.shape->setY(5);
               }},
        Change{"scroll rectangle of negative width taken away",
               [](StageCanvasTest& t) { t.holder->setScrollRect(std::nullopt); },
               [](StageCanvasTest& t) {
                   // The right edge, 40 - 40 = 0, lies left of the left one. The area must come
                   // out right even when the state before the change had such a rectangle.
                   t.holder->setScrollRect(platform::geom::Rectangle(40, 0, -40, 60));
                   t.holder->setX(40);
               }},
        Change{"moved on a stage placed elsewhere", [](StageCanvasTest& t) { t.shape->setX(25); },
               [](StageCanvasTest& t) { t.stage.setX(30); }},
        Change{"text shown", [](StageCanvasTest& t) { t.text->setText("two"); }},
        Change{"text coloured", [](StageCanvasTest& t) { t.text->setTextColor(0xFF0000); }},
        Change{"text framed", [](StageCanvasTest& t) { t.text->setBorder(true); }},
        Change{"stage coloured", [](StageCanvasTest& t) { t.stage.setColor(0x123456); }},
        Change{"stage resized", [](StageCanvasTest& t) { t.stage.setSize(90, 60); }},
        Change{"page's first picture",
               [](StageCanvasTest& t) { t.page.m_picture = BitmapData::create(20, 10, false, 0xFF808080u); }}),
    [](const testing::TestParamInfo<Change>& info) {
        std::string name;
        for (const char c : info.param.name) {
            // GoogleTest takes only letters, digits and underscores in these names, so "page's
            // first picture" becomes "page_s_first_picture"; two names must still differ after
            // that. The cast is needed because isalnum is undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });
