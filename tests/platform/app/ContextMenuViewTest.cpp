/*
 * Drives a context menu with simulated pointer input and checks which entries are listed, which
 * one a press chooses and where the list is placed. The fixture builds the same small scene before
 * each test, and its listeners append a caption or "panel click" to one shared vector. A test
 * opens the menu at a stage point, presses inside or outside the list, then compares that vector
 * and the stage's children with what should remain.
 */
#include "platform/app/ContextMenuView.h"

#include "platform/MainLoop.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/ContextMenuEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/ui/ContextMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::app {
namespace {

using events::ContextMenuEvent;
using events::EventListener;

// A stage of 400 x 300 with a panel (0..200 x 0..100) inside a holder that carries a menu of four entries:
// "one", "off" (disabled), "hidden" (not visible) and "two" (with a separator before it).
class ContextMenuViewTest : public testing::Test {
protected:
    void SetUp() override {
        stage->setSize(400, 300);
        panel->graphics().beginFill(0x808080);
        panel->graphics().drawRect(0, 0, 200, 100);
        holder->addChild(panel);
        stage->addChild(holder);
        auto menu = std::make_shared<ui::ContextMenu>();
        // After the caption come separator before, enabled and visible, so "two" sets just the
        // first and leaves the others at their defaults.
        for (const auto& item :
             {std::make_shared<ui::ContextMenuItem>("one"), std::make_shared<ui::ContextMenuItem>("off", false, false),
              std::make_shared<ui::ContextMenuItem>("hidden", false, true, false),
              std::make_shared<ui::ContextMenuItem>("two", true)}) {
            const std::string caption = item->caption;
            // The listener keeps its own copy of the caption but a raw pointer to the fixture, so
            // it must not run once the fixture is gone.
            item->addEventListener(ContextMenuEvent::MENU_ITEM_SELECT,
                                   EventListener([this, caption](events::Event&) { chosen.push_back(caption); }));
            menu->customItems.push_back(item);
        }
        holder->setContextMenu(menu);
        panel->addEventListener(events::MouseEvent::CLICK,
                                EventListener([this](events::Event&) { chosen.push_back("panel click"); }));
    }

    // Presses and releases at a point of the open list, rows counted from its top.
    void choose(double listY) {
        // The list pointer is copied and the point is worked out before the press, because a press
        // closes the list.
        const auto list = pointer.menu().list();
        ASSERT_NE(list, nullptr);
        const double x = list->x() + 20;
        const double y = list->y() + listY;
        pointer.press(x, y);
        pointer.release(x, y);
    }

    // Members are built in this order: the stage needs the loop, and the pointer input needs the
    // stage.
    MainLoop loop;
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(loop);
    std::shared_ptr<display::Sprite> holder = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> panel = std::make_shared<display::Sprite>();
    PointerInput pointer{*stage};
    std::vector<std::string> chosen;
};

TEST_F(ContextMenuViewTest, ARightClickListsTheVisibleEntriesOnTop) {
    pointer.openMenu(50, 40);
    ASSERT_TRUE(pointer.menu().isOpen());
    const auto& list = pointer.menu().list();
    EXPECT_EQ(list->parent(), stage.get());
    // The last child is drawn above its siblings, so this is what puts the list on top.
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), list);
    EXPECT_EQ(list->x(), 50);
    EXPECT_EQ(list->y(), 40);
    // one, off, a separator gap, two: the hidden entry takes no row.
    EXPECT_EQ(list->numChildren(), 3);
}

TEST_F(ContextMenuViewTest, APressChoosesTheEnabledEntryUnderItAndClosesTheList) {
    struct Case {
        const char* name;
        double listY;
        std::vector<std::string> chosen;
    };
    // The offsets count 2 above the first row and 5 for the separator gap. The disabled entry
    // spans 2 + row to 2 + 2 * row, so its middle is 2 + 1.5 * row, and "two" starts at 2 + 2 *
    // row + 5.
    const double row = ContextMenuView::rowHeight;
    for (const Case& c :
         {Case{"first", 2 + row / 2, {"one"}}, Case{"disabled", 2 + row * 1.5, {}},
          Case{"after the separator", 2 + 2 * row + 5 + row / 2, {"two"}}, Case{"below the list", 200, {}}}) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        pointer.openMenu(10, 10);
        choose(c.listY);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_FALSE(pointer.menu().isOpen());
        // Just the holder is left, so the list was removed from the stage and not merely marked
        // closed.
        EXPECT_EQ(stage->numChildren(), 1);
    }
}

TEST_F(ContextMenuViewTest, NearTheEdgeTheListStaysOnTheStageAndWithoutMenuNothingOpens) {
    stage->setSize(300, 110);
    // This point is still on the 200 x 100 panel, but only 110 of the stage's width and 20 of its
    // height remain beyond it, so the list has to shift left and up.
    pointer.openMenu(190, 90);
    const auto list = pointer.menu().list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x(), 300 - ContextMenuView::width);
    EXPECT_LE(list->y() + list->height(), 111);

    pointer.openMenu(300, 200); // over the bare stage, which has no menu
    // The list opened at the edge was never dismissed, so this also shows that opening over a spot
    // without a menu closes the earlier one.
    EXPECT_FALSE(pointer.menu().isOpen());
    pointer.press(50, 50);
    pointer.release(50, 50);
    // With no list open the click reaches the panel again, exactly once.
    EXPECT_EQ(chosen, std::vector<std::string>{"panel click"});
}

} // namespace
} // namespace platform::app
