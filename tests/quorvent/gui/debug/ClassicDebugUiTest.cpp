/*
 * Checks a debug panel against the stage size, its scrolling log and its table of help entries.
 * Each test builds its own panel, and those that depend on dimensions set up a ScopedStage first,
 * because the panel takes its size from the stage.
 */
#include "quorvent/gui/debug/ClassicDebugUi.h"

#include "platform/display/DisplayObject.h"
#include "platform/text/TextField.h"
#include "quorvent/standard/debug/components/DebugAction.h"
#include "support/ScopedStage.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvent::gui::debug {
namespace {

TEST(ClassicDebugUiTest, ThePanelCoversTheTopHalfWhateverSizeIsGiven) {
    testsupport::ScopedStage stage(640, 480);
    // The 10 x 10 given here has no effect: a 640 x 480 stage yields a panel of 640 x 240.
    ClassicDebugUi ui(10, 10);
    const auto panel = ui.getUi();
    EXPECT_EQ(panel->width(), 640);
    EXPECT_EQ(panel->height(), 240);
    ui.show(false);
    EXPECT_FALSE(panel->visible());
    ui.show(true);
    EXPECT_TRUE(panel->visible());
}

TEST(ClassicDebugUiTest, LogsAddLinesReadAsMarkupAndKeepTheLastInView) {
    testsupport::ScopedStage stage(400, 100);
    ClassicDebugUi ui;
    ui.log("first <b>bold</b>");
    ui.log("second");
    EXPECT_EQ(ui.infosBox().text(), "first bold\nsecond\n");
    for (int line = 0; line < 20; ++line) {
        ui.log("more");
    }
    // A position above 1 proves the 22 lines overflow the box; otherwise the equality below could
    // hold without any scrolling.
    EXPECT_GT(ui.infosBox().scrollV(), 1);
    EXPECT_EQ(ui.infosBox().scrollV(), ui.infosBox().maxScrollV());
}

TEST(ClassicDebugUiTest, HelpEntriesAreKeptPerKey) {
    ClassicDebugUi ui;
    const standard::debug::components::DebugAction first("f1", "first");
    // Differs from the first key only in case, so it replaces that entry, and removing through
    // either spelling clears it.
    const standard::debug::components::DebugAction again("F1", "again");
    ui.addHelp(first);
    ui.addHelp(again);
    EXPECT_EQ(ui.helpInfos().at("F1"), "again");
    ui.removeHelp(first);
    EXPECT_TRUE(ui.helpInfos().empty());
}

} // namespace
} // namespace quorvent::gui::debug
