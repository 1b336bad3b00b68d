/*
 * Exercises child-list handling: insertion, reordering, lookup, removal, and the parent and stage
 * links that must follow those changes. The fixture fills a Sprite with four named shapes, and the
 * order checks flatten the child list into a string, so one comparison covers both membership and
 * sequence. The stage tests build their own small trees instead, because they depend on when a
 * branch is attached to or cut from a stage root.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/StageChanges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Shape;
using platform::display::Sprite;

namespace {

// A container that acts as the root of a stage. The constructor body runs after m_changes has been
// constructed, so becomeStage receives a reference to a live object that belongs to this stage.
class TestStage : public DisplayObjectContainer {
public:
    TestStage() { becomeStage(m_changes); }

private:
    platform::display::StageChanges m_changes;
};

std::shared_ptr<Shape> named(const std::string& name) {
    auto shape = std::make_shared<Shape>();
    shape->setName(name);
    return shape;
}

// Joins the names from index 0 upward with no separator. One-letter names keep the result
// unambiguous: "dabc" can only mean d, a, b, c.
std::string order(const DisplayObjectContainer& container) {
    std::string names;
    for (const auto& child : container.children()) {
        names += child->name();
    }
    return names;
}

class ContainerTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may reorder or empty parent without
    // affecting the next one.
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d"}) {
            parent->addChild(named(name));
        }
    }
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
};

} // namespace

TEST_F(ContainerTest, ChildrenKeepTheOrderTheyWereAddedIn) {
    EXPECT_EQ(order(*parent), "abcd");
    EXPECT_EQ(parent->numChildren(), 4);
    EXPECT_EQ(parent->getChildAt(2)->name(), "c");
    // The index lookup takes a raw pointer; the object stays alive after the temporary shared_ptr
    // is gone because parent still holds it.
    EXPECT_EQ(parent->getChildIndex(parent->getChildByName("d").get()), 3);
    EXPECT_EQ(parent->getChildAt(0)->parent(), parent.get());
}

TEST_F(ContainerTest, SetChildIndexMovesOneChildAndShiftsTheOthers) {
    // The target index counts positions in the list once the child has been taken out. Moving "a"
    // to 3 leaves b, c, d and puts a behind them, giving "bcda"; moving "b" to 2 leaves a, c, d
    // and gives "acbd". The last case moves a child to where it already is, which succeeds and
    // changes nothing.
    const struct {
        const char* child;
        int index;
        const char* expected;
    } cases[] = {{"a", 3, "bcda"}, {"d", 0, "dabc"}, {"b", 2, "acbd"}, {"c", 2, "abcd"}};
    for (const auto& c : cases) {
        // A new container per case, since moves made on a shared one would add up and the expected
        // strings all start from "abcd".
        auto p = std::make_shared<Sprite>();
        for (const char* name : {"a", "b", "c", "d"}) {
            p->addChild(named(name));
        }
        EXPECT_TRUE(p->setChildIndex(p->getChildByName(c.child).get(), c.index));
        EXPECT_EQ(order(*p), c.expected) << c.child << " to " << c.index;
    }
}

TEST_F(ContainerTest, OrderChildrenPutsTheListedOnesFirstAndKeepsTheOthersOrder) {
    const auto stranger = named("x");
    // Listed children come first in list order, then the unlisted ones in their previous order:
    // {"c", "a"} gives c, a, then b, d. In {"b", "x", "b"} the foreign x is skipped and the second
    // b has no effect, leaving "bacd". An empty list keeps "abcd".
    const struct {
        std::vector<std::string> listed;
        const char* expected;
    } cases[] = {
        {{"d", "c", "b", "a"}, "dcba"}, {{"c", "a"}, "cabd"},           {{}, "abcd"},
        {{"b", "x", "b"}, "bacd"},      {{"a", "b", "c", "d"}, "abcd"},
    };
    for (const auto& c : cases) {
        auto p = std::make_shared<Sprite>();
        for (const char* name : {"a", "b", "c", "d"}) {
            p->addChild(named(name));
        }
        std::vector<DisplayObject*> listed;
        for (const auto& name : c.listed) {
            // Looking up "x" in the container would give null, so the stranger's own pointer is
            // used to test a real object that is not a child.
            listed.push_back(name == "x" ? stranger.get() : p->getChildByName(name).get());
        }
        p->orderChildren(listed);
        EXPECT_EQ(order(*p), c.expected);
        // Reordering must not detach anything on the way, so the parent links are checked as well
        // as the sequence.
        for (const auto& child : p->children()) {
            EXPECT_EQ(child->parent(), p.get());
        }
    }
    EXPECT_EQ(stranger->parent(), nullptr);
}

TEST_F(ContainerTest, OrderingAgainAfterChildrenCameAndWentSeesOnlyTheChildrenOfNow) {
    // Keeps a alive after its removal below, so that the pointer to it in the second list still
    // refers to an existing object.
    const auto a = parent->getChildByName("a");
    parent->orderChildren(std::vector<DisplayObject*>{parent->getChildByName("d").get(), a.get()});
    ASSERT_EQ(order(*parent), "dabc");
    parent->removeChild(a.get());
    parent->addChild(named("e"));
    // The children are now d, b, c, e. Listing e, a, c brings e and c forward, passes over the
    // removed a, and leaves d and b in their order: "ecdb". Anything remembered from the first
    // ordering would show up here as a wrong place for a.
    const std::vector<DisplayObject*> listed{parent->getChildByName("e").get(), a.get(),
                                             parent->getChildByName("c").get()};
    parent->orderChildren(listed);
    EXPECT_EQ(order(*parent), "ecdb");
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(ContainerTest, AddChildAtInsertsAndAddingAChildAgainMovesItOnTop) {
    EXPECT_TRUE(parent->addChildAt(named("x"), 1));
    EXPECT_EQ(order(*parent), "axbcd");
    // Adding a present child is a move to the end, not a second entry, so the count stays at 5.
    EXPECT_TRUE(parent->addChild(parent->getChildByName("a")));
    EXPECT_EQ(order(*parent), "xbcda");
    EXPECT_EQ(parent->numChildren(), 5);
}

TEST_F(ContainerTest, AddingAChildOfAnotherContainerTakesItAway) {
    auto other = std::make_shared<Sprite>();
    const auto b = parent->getChildByName("b");
    // A child has one parent at a time: adding b to other also removes it from the old list, after
    // which its old index lookup answers -1.
    EXPECT_TRUE(other->addChild(b));
    EXPECT_EQ(order(*parent), "acd");
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(parent->getChildIndex(b.get()), -1);
}

TEST_F(ContainerTest, RefusedOperationsChangeNothing) {
    auto child = std::make_shared<Sprite>();
    auto grandChild = std::make_shared<Sprite>();
    parent->addChild(child);
    child->addChild(grandChild);
    // Taken after the valid additions, so the comparison at the end covers just the refused calls.
    const std::string before = order(*parent);

    EXPECT_FALSE(parent->addChild(nullptr));
    EXPECT_FALSE(parent->addChild(parent));
    EXPECT_FALSE(grandChild->addChild(parent)) << "an ancestor cannot become a child";
    // With five children, 99 lies beyond the end and -1 before the start; both are refused rather
    // than clamped.
    EXPECT_FALSE(parent->addChildAt(named("z"), 99));
    EXPECT_FALSE(parent->addChildAt(named("z"), -1));
    EXPECT_EQ(parent->removeChild(grandChild.get()), nullptr) << "not a direct child";
    EXPECT_EQ(parent->removeChildAt(42), nullptr);
    EXPECT_FALSE(parent->setChildIndex(child.get(), 7));
    EXPECT_EQ(parent->getChildAt(-1), nullptr);
    EXPECT_EQ(parent->getChildByName("nobody"), nullptr);
    EXPECT_EQ(order(*parent), before);
    EXPECT_EQ(grandChild->parent(), child.get());
}

TEST_F(ContainerTest, RemoveChildHandsTheChildBackDetached) {
    const auto c = parent->getChildByName("c");
    const auto removed = parent->removeChild(c.get());
    // The removed object itself is returned as an owning pointer, so a caller can keep it even if
    // the container held the last reference.
    EXPECT_EQ(removed, c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(order(*parent), "abd");
    EXPECT_EQ(parent->removeChildAt(0)->name(), "a");
}

TEST_F(ContainerTest, ContainsCoversTheWholeSubtree) {
    auto child = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    child->addChild(leaf);
    parent->addChild(child);
    // A container counts as part of its own subtree, while the search goes downward only, so child
    // does not contain parent.
    EXPECT_TRUE(parent->contains(parent.get()));
    EXPECT_TRUE(parent->contains(leaf.get()));
    EXPECT_FALSE(child->contains(parent.get()));
    EXPECT_FALSE(parent->contains(nullptr));
}

TEST_F(ContainerTest, GetChildByNameFindsOnlyDirectChildren) {
    auto child = std::make_shared<Sprite>();
    child->addChild(named("deep"));
    parent->addChild(child);
    parent->addChild(named("b"));
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    // The second "b" is appended at index 5, and the search stops at the original one at index 1.
    EXPECT_EQ(parent->getChildByName("b"), parent->getChildAt(1)) << "the lowest of two namesakes";
}

TEST(StageSlotTest, StageIsSetWhileTheTreeHangsBelowAStage) {
    auto stage = std::make_shared<TestStage>();
    auto branch = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Shape>();
    // The leaf is attached before the branch has a stage, so adding the branch later has to pass
    // the stage down to existing descendants.
    branch->addChild(leaf);
    EXPECT_EQ(leaf->stage(), nullptr);

    stage->addChild(branch);
    EXPECT_EQ(stage->stage(), stage.get());
    EXPECT_EQ(branch->stage(), stage.get());
    EXPECT_EQ(leaf->stage(), stage.get());

    auto late = std::make_shared<Shape>();
    // The opposite order: a child added to a branch already on stage must take over the stage at
    // once.
    branch->addChild(late);
    EXPECT_EQ(late->stage(), stage.get());

    stage->removeChild(branch.get());
    EXPECT_EQ(branch->stage(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(StageSlotTest, ChildrenOutlivingTheirParentAreLeftDetached) {
    // Held outside the inner scope, so the leaf survives the stage. Both its links must be cleared
    // by then, or they would point to a destroyed object.
    auto leaf = std::make_shared<Shape>();
    {
        auto stage = std::make_shared<TestStage>();
        stage->addChild(leaf);
    }
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
}
