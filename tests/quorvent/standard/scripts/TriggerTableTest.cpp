/*
 * Checks a table that finds a shared action by an instance name together with a trigger name. The
 * first test fills it with thousands of pairs, compares the very pointers that went in, then tries
 * pairs that must stay apart or find nothing. The second follows one small table through
 * overwriting, swapping an instance's whole set and listing the instance names. A lookup that
 * finds nothing gives a null pointer.
 */
#include "quorvent/standard/scripts/components/TriggerTable.h"

#include "quorvent/scripts/actions/Action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts::components {
namespace {

using quorvent::scripts::actions::Action;

std::shared_ptr<Action> actionNamed(const std::string& name) {
    return std::make_shared<Action>(name);
}

TEST(TriggerTableTest, FindsTheActionOfBothKeysThroughGrowthAndNothingElse) {
    TriggerTable table;
    std::vector<std::shared_ptr<Action>> actions;
    for (int i = 0; i < 3000; ++i) {
        const std::string instance = "entity" + std::to_string(i / 3);
        // Each entity gets Click, Word1 and Word2, so i = 7 stores "entity2" with "Word1". Click
        // recurs under all 1000 entities, so the trigger alone cannot pick the action.
        const std::string trigger = i % 3 == 0 ? "Click" : "Word" + std::to_string(i % 3);
        // The vector keeps the same pointer as the table at index i, so the second loop can
        // compare identity and not just names.
        table.set(instance, trigger, actions.emplace_back(actionNamed(instance + "/" + trigger)));
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string instance = "entity" + std::to_string(i / 3);
        const std::string trigger = i % 3 == 0 ? "Click" : "Word" + std::to_string(i % 3);
        ASSERT_EQ(table.find(instance, trigger), actions[i]) << instance << "/" << trigger;
    }
    EXPECT_EQ(table.instanceCount(), 1000u);
    EXPECT_EQ(table.triggerCount("entity7"), 3u);
    // Keys that join into the same text stay apart; an unknown pair finds nothing.
    table.set("ab", "c", actionNamed("first"));
    table.set("a", "bc", actionNamed("second"));
    EXPECT_EQ(table.find("ab", "c")->name, "first");
    EXPECT_EQ(table.find("a", "bc")->name, "second");
    // entity0 has no Word3, entity1000 is one past the last entity (2999 / 3 = 999), "abc" with ""
    // joins to the same text as the two pairs above, and the last pair has its keys swapped.
    for (const auto& [instance, trigger] : std::vector<std::pair<std::string, std::string>>{
             {"entity0", "Word3"}, {"entity1000", "Click"}, {"", ""}, {"abc", ""}, {"Click", "entity0"}}) {
        EXPECT_EQ(table.find(instance, trigger), nullptr) << instance << "/" << trigger;
    }
}

TEST(TriggerTableTest, ALaterActionOfTheSameKeysReplacesTheEarlierAndReplaceSwapsAWholeInstance) {
    TriggerTable table;
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("door", "Click"), nullptr);
    table.reserve(4);
    table.set("door", "Click", actionNamed("old"));
    table.set("door", "Click", actionNamed("new"));
    table.set("door", "Knock", actionNamed("knock"));
    table.set("guard", "Click", actionNamed("talk"));
    EXPECT_EQ(table.find("door", "Click")->name, "new");
    EXPECT_EQ(table.triggerCount("door"), 2u);

    // The new set takes the place of the old one instead of merging into it: Click and Knock go,
    // and guard keeps its own Click.
    table.replace("door", {{"Open", actionNamed("open")}});
    EXPECT_EQ(table.find("door", "Click"), nullptr);
    EXPECT_EQ(table.find("door", "Knock"), nullptr);
    EXPECT_EQ(table.find("door", "Open")->name, "open");
    EXPECT_EQ(table.find("guard", "Click")->name, "talk");
    table.set("bell", "Ring", actionNamed("ring"));
    // The names come back sorted, although bell was added last.
    EXPECT_EQ(table.instances(), (std::vector<std::string>{"bell", "door", "guard"}));
}

} // namespace
} // namespace quorvent::standard::scripts::components
