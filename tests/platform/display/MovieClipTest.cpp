/*
 * Covers a clip whose frames each list the children to show. Jumping to a frame swaps the
 * timeline's children while keeping shared objects and those added by code. The tests compare the
 * joined child names after jumps by number and by label, then check the playing flag and the
 * replacement of the whole timeline.
 */
#include "platform/display/MovieClip.h"

#include "platform/display/Shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::display::MovieClipFrame;
using platform::display::Shape;

namespace {

std::shared_ptr<Shape> named(const std::string& name) {
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    return shape;
}

// Names are joined bottom to top without separators, so "bbgc" reads as b, bg, c.
std::string order(const MovieClip& clip) {
    std::string names;
    for (const auto& child : clip.children()) {
        names += child->name();
    }
    return names;
}

// Frame 1: bg, a.  Frame 2 ("over"): bg, b.  Frame 3 ("down"): b, bg, c.
class MovieClipTest : public testing::Test {
protected:
    // The shapes are declared after clip but exist by now, since SetUp runs once the fixture is
    // fully constructed. Frames share bg and b by pointer, which lets a jump keep the same object.
    void SetUp() override { clip->setFrames({{"", {bg, a}}, {"over", {bg, b}}, {"down", {b, bg, named("c")}}}); }
    std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>();
    std::shared_ptr<Shape> bg = named("bg");
    std::shared_ptr<Shape> a = named("a");
    std::shared_ptr<Shape> b = named("b");
};

} // namespace

TEST_F(MovieClipTest, StartsOnTheFirstFrame) {
    EXPECT_EQ(clip->totalFrames(), 3);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(order(*clip), "bga");
}

TEST_F(MovieClipTest, EachFrameShowsItsOwnChildren) {
    // The jumps go forward, backward and over a frame, so a result that depended on the path taken
    // would show.
    const struct {
        int frame;
        const char* children;
    } cases[] = {{2, "bgb"}, {3, "bbgc"}, {1, "bga"}, {3, "bbgc"}, {2, "bgb"}};
    for (const auto& c : cases) {
        clip->gotoAndStop(c.frame);
        EXPECT_EQ(clip->currentFrame(), c.frame);
        EXPECT_EQ(order(*clip), c.children) << "frame " << c.frame;
    }
}

TEST_F(MovieClipTest, AChildOnSeveralFramesStaysTheSameObject) {
    const DisplayObject* before = clip->getChildByName("bg").get();
    clip->gotoAndStop(2);
    EXPECT_EQ(clip->getChildByName("bg").get(), before);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(clip->getChildByName("b"), b);
}

TEST_F(MovieClipTest, ChildrenAddedByCodeStayAboveTheTimeline) {
    auto extra = named("x");
    clip->addChild(extra);
    clip->gotoAndStop(3);
    // The frame's three children go below x, although x was added before they were.
    EXPECT_EQ(order(*clip), "bbgcx");
    clip->gotoAndStop(1);
    EXPECT_EQ(order(*clip), "bgax");
}

TEST_F(MovieClipTest, LabelsNameFrames) {
    EXPECT_TRUE(clip->gotoAndStop("down"));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->currentFrameLabel(), "down");
    // An unknown label returns false and leaves the clip on its present frame.
    EXPECT_FALSE(clip->gotoAndStop("missing"));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->gotoAndStop("")) << "an unlabelled frame is not found by the empty label";
}

TEST_F(MovieClipTest, FrameNumbersOutsideTheTimelineGoToTheNearestEnd) {
    // Numbers are clamped to 1 through 3: 99 lands on 3 and -4 on 1.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(-4);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(MovieClipTest, PlayingIsOnlyAFlag) {
    clip->gotoAndStop(2);
    EXPECT_FALSE(clip->isPlaying());
    // Sets the flag and jumps to the label; the frame stays at 2 as nothing here advances it.
    clip->gotoAndPlay("over");
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(MovieClipTest, ReplacingTheTimelineDropsTheOldFramesChildren) {
    auto extra = named("x");
    clip->addChild(extra);
    // An empty timeline still counts as one frame. Its old children are detached, while x, added
    // by code, stays.
    clip->setFrames({});
    EXPECT_EQ(clip->totalFrames(), 1);
    EXPECT_EQ(order(*clip), "x");
    EXPECT_EQ(bg->parent(), nullptr);
}
