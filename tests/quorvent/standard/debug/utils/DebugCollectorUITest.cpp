/*
 * Checks the graphs and context menu entries that DebugCollectorUI builds over a DebugCollector.
 * After prepare has tied the collector to a root sprite, the tests pick entries by dispatching
 * menu events on that root's menu, and read which graphs are stacked and what they say. The data
 * takes two steps: the collector must take a sample, and the interface must then refresh or show
 * the graph. Followed component classes reach the menu while it is in use.
 */
#include "quorvent/standard/debug/utils/DebugCollectorUI.h"

#include "platform/display/Sprite.h"
#include "platform/events/ContextMenuEvent.h"
#include "platform/system/System.h"
#include "platform/text/TextField.h"
#include "platform/ui/ContextMenu.h"
#include "quorvent/core/Engine.h"
#include "quorvent/gui/stats/StatSampleUI.h"
#include "quorvent/gui/stats/StatsContainer.h"
#include "quorvent/standard/debug/utils/DebugCollector.h"
#include "support/EcsFixtures.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::debug::utils {
namespace {

using tools::container::classKey;

class DebugCollectorUITest : public testing::Test {
protected:
    // The override makes the memory graph read "2Mb". Preparing here means that a test starts with
    // the full menu and no graph.
    void SetUp() override {
        platform::system::System::setMemoryOverride(2 * 1048576);
        ui.prepare(&collector, root.get());
    }
    void TearDown() override { platform::system::System::setMemoryOverride(std::nullopt); }

    // Folds caption and state into one string: "(off)" marks a disabled entry and "[-]" a
    // separator above it, so one comparison covers text, order and state.
    std::vector<std::string> captions() const {
        std::vector<std::string> seen;
        for (const auto& item : root->contextMenu()->customItems) {
            seen.push_back(item->caption + (item->enabled ? "" : " (off)") + (item->separatorBefore ? " [-]" : ""));
        }
        return seen;
    }

    // Sends the event a real click would send to the first entry with this caption. A missing
    // caption marks the test as failed but lets it run on.
    void select(const std::string& caption) {
        for (const auto& item : root->contextMenu()->customItems) {
            if (item->caption == caption) {
                platform::events::ContextMenuEvent event(platform::events::ContextMenuEvent::MENU_ITEM_SELECT);
                item->dispatchEvent(event);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << caption;
    }

    std::size_t shown() const { return ui.statsContainer()->graphs().size(); }

    // The interface is declared last and so destroyed first, while the collector, layer and root
    // it was given by pointer or reference still exist.
    testsupport::ScopedStage stage{640, 480};
    core::Engine engine;
    DebugCollector collector{engine, 180};
    platform::display::Sprite layer;
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    DebugCollectorUI ui{layer};
};

TEST_F(DebugCollectorUITest, AfterPrepareNoGraphShowsAndTheMenuHoldsTheBaseEntries) {
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(ui.statsContainer()->parent(), &layer);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Show all stats", "Hide all stats", "Show/Hide FPS stats [-]",
                                                    "Show/Hide Memory stats", "Show/Hide Entities stats"}));
    // The graph takes the width of the stage, 640.
    EXPECT_EQ(ui.fpsUi()->width(), 640);
    // The red line marks the bad end of the scale: low for the frame rate, high for memory.
    EXPECT_EQ(ui.fpsUi()->lowLineColor, 0xFF3333u);
    EXPECT_EQ(ui.fpsUi()->highLineColor, 0x33FF00u);
    EXPECT_EQ(ui.memUi()->highLineColor, 0xFF3333u);

    // Preparing again without a collector drops the graphs but keeps the five entries, all
    // disabled and with the separator in place.
    ui.prepare(nullptr, root.get());
    EXPECT_EQ(ui.fpsUi(), nullptr);
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"Show all stats (off)", "Hide all stats (off)", "Show/Hide FPS stats (off) [-]",
                                        "Show/Hide Memory stats (off)", "Show/Hide Entities stats (off)"}));
}

TEST_F(DebugCollectorUITest, MenuEntriesShowAndHideGraphsInAStack) {
    // Takes a sample first, so that the memory graph has a value to show when it opens.
    collector.update(1);
    select("Show/Hide Memory stats");
    ASSERT_EQ(shown(), 1u);
    // Shown at once with the newest value as the current one.
    EXPECT_EQ(ui.memUi()->currentField().text(), "current : 2Mb (avg : 2Mb - med : 2Mb)");
    select("Show/Hide Memory stats");
    EXPECT_EQ(shown(), 0u);

    select("Show all stats");
    // Showing everything a second time must not stack a graph twice; the count stays at 3.
    select("Show all stats");
    ASSERT_EQ(shown(), 3u);
    // Graphs sit 45 apart in the order FPS, memory, entities, so the third is at 2 * 45 = 90.
    EXPECT_EQ(ui.entitiesUi()->y(), 90);
    // Hiding the top graph closes the gap: memory moves from 45 to 0 and entities from 90 to 45.
    select("Show/Hide FPS stats");
    EXPECT_EQ(ui.memUi()->y(), 0);
    EXPECT_EQ(ui.entitiesUi()->y(), 45);
    select("Hide all stats");
    EXPECT_EQ(shown(), 0u);
}

TEST_F(DebugCollectorUITest, ShownGraphsAreRefreshedTwiceASecond) {
    // Shown before any sample exists, so its text starts with zeros.
    select("Show/Hide Entities stats");
    auto entity = std::make_shared<core::entity::Entity>("one");
    engine.addEntity(entity);
    collector.update(1);
    // The collector already has the sample with one entity, but 0.4 seconds is short of the half
    // second between refreshes and the old text stays. The next 0.2 brings it to 0.6, and the
    // graph reads the new value.
    ui.update(0.4);
    EXPECT_EQ(ui.entitiesUi()->currentField().text(), "current : 0 (avg : 0 - med : 0)");
    ui.update(0.2);
    EXPECT_EQ(ui.entitiesUi()->currentField().text(), "current : 1 (avg : 1 - med : 1)");
    // A hidden graph is left alone.
    EXPECT_EQ(ui.fpsUi()->currentField().text(), "");
}

TEST_F(DebugCollectorUITest, FollowedClassesGetAnEntryUnderTheHeading) {
    collector.engine.followComponentUsage(classKey<testsupport::ecs::Position>());
    const std::string name = "testsupport.ecs.Position";
    // Following the first class adds two entries to the five: a disabled heading with a separator
    // and the class itself. The assertion stops the test before the indexes below could run past
    // the end.
    ASSERT_EQ(captions().size(), 7u);
    EXPECT_EQ(captions()[5], "Show/Hide Components stats : (off) [-]");
    EXPECT_EQ(captions()[6], name);
    select(name);
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(ui.componentUi(classKey<testsupport::ecs::Position>())->titleField().text(), name + " in engine");

    // Unfollowing the last class takes away its graph, its entry and the heading too, which leaves
    // the five base entries.
    collector.engine.unfollowComponentUsage(classKey<testsupport::ecs::Position>());
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(captions().size(), 5u);
}

} // namespace
} // namespace quorvent::standard::debug::utils
