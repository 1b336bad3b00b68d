/*
 * Looks up named children of a small display tree through static helpers, one for each kind of
 * object wanted. Three outcomes are told apart: a child of the right kind is returned, a missing
 * child or container gives null without a log entry, and a child of the wrong kind gives null with
 * a warning. A recording log in the fixture lets each test check the messages as well as the
 * result.
 */
#include "quorvent/tools/assets/Clip.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvent::tools::assets {
namespace {

using platform::display::MovieClip;
using platform::display::Shape;
using platform::display::Sprite;
using platform::text::TextField;

// Makes any display type with its name already set, so that the fixture's members can be
// initialised where they are declared.
template <class T>
std::shared_ptr<T> named(const std::string& name) {
    auto object = std::make_shared<T>();
    object->setName(name);
    return object;
}

// A skin "hud" holding a clip "counter" (which holds a text field "digits"), a text field "title" and a
// shape "frame".
class ClipTest : public testing::Test {
protected:
    void SetUp() override {
        skin->addChild(counter);
        skin->addChild(title);
        skin->addChild(frame);
        counter->addChild(digits);
    }

    std::shared_ptr<Sprite> skin = named<Sprite>("hud");
    std::shared_ptr<MovieClip> counter = named<MovieClip>("counter");
    std::shared_ptr<TextField> title = named<TextField>("title");
    std::shared_ptr<Shape> frame = named<Shape>("frame");
    std::shared_ptr<TextField> digits = named<TextField>("digits");
    // Being a member, the log is in place before SetUp and the test body run, so an empty log also
    // means that building the tree reported nothing.
    testsupport::RecordingLog log;
};

TEST_F(ClipTest, DirectChildrenAreFoundAsTheKindAskedFor) {
    // A movie clip is also a container and a display object, so the same counter answers all three
    // lookups.
    EXPECT_EQ(Clip::mc(skin.get(), "counter"), counter);
    EXPECT_EQ(Clip::doc(skin.get(), "counter"), counter);
    EXPECT_EQ(Clip::display(skin.get(), "counter"), counter);
    EXPECT_EQ(Clip::tf(skin.get(), "title"), title);
    EXPECT_EQ(Clip::display(skin.get(), "frame"), frame);
    EXPECT_EQ(Clip::tf(counter.get(), "digits"), digits);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ClipTest, MissingChildrenAndContainersGiveNullQuietly) {
    // A null container is accepted and treated like a missing child.
    EXPECT_EQ(Clip::mc(nullptr, "counter"), nullptr);
    EXPECT_EQ(Clip::display(nullptr, "frame"), nullptr);
    // The search goes one level deep: digits sits inside counter, not directly in the skin. The
    // next line shows that upper and lower case matter.
    EXPECT_EQ(Clip::tf(skin.get(), "digits"), nullptr);
    EXPECT_EQ(Clip::mc(skin.get(), "Counter"), nullptr);
    EXPECT_EQ(Clip::doc(skin.get(), ""), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ClipTest, AChildOfAnotherKindGivesNullAndAWarning) {
    EXPECT_EQ(Clip::mc(skin.get(), "title"), nullptr);
    EXPECT_EQ(Clip::tf(skin.get(), "counter"), nullptr);
    // The frame is a display object, as the first test shows, but a shape cannot hold children, so
    // asking for a container fails.
    EXPECT_EQ(Clip::doc(skin.get(), "frame"), nullptr);
    // Each message names the child, its parent and the kind that was asked for, so a wrong skin
    // can be traced from the log.
    EXPECT_TRUE(log.contains("warning", "Child \"title\" of \"hud\" is not a movie clip."));
    EXPECT_TRUE(log.contains("warning", "Child \"counter\" of \"hud\" is not a text field."));
    EXPECT_TRUE(log.contains("warning", "Child \"frame\" of \"hud\" is not a display container."));
}

} // namespace
} // namespace quorvent::tools::assets
