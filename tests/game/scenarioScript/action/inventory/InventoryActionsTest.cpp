/*
 * Runs the AddItem, RemoveItem and CreateItem actions against an item library and an inventory put
 * together by the fixture, without playing a game. Items are declared in the library; adding and
 * removing go by those declarations and change the inventory, which signals what came in or went
 * out. A test runs an action through a helper that tells whether it completed, then compares the
 * items carried, the signals and the log. Bad input is expected to show in the log while the
 * action still completes.
 */
#include "game/Application.h"
#include "game/item/Inventory.h"
#include "game/item/Item.h"
#include "game/item/ItemLibrary.h"
#include "game/scenarioScript/action/inventory/AddItem.h"
#include "game/scenarioScript/action/inventory/CreateItem.h"
#include "game/scenarioScript/action/inventory/RemoveItem.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenarioScript::action::inventory {
namespace {

using testsupport::scripts::textValue;

using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::functionString::StringValue;
using testsupport::scripts::made;

// Each identifier becomes a string value object and not plain text, so that it can be read when
// the action runs.
ScriptValue ids(const std::vector<std::string>& texts) {
    ScriptValue::Array array;
    for (const auto& id : texts) {
        array.emplace_back(textValue(id));
    }
    return array;
}

// True only if the action completes within execute(), since no frame is run. The handler refers to
// a local variable, so the helper suits actions that complete at once.
bool runs(Action& action) {
    bool done = false;
    action.completed.addOnce([&done] { done = true; });
    action.execute();
    return done;
}

// The run's library and inventory, with the items "a" and "b" declared; what the inventory dispatches is
// recorded in order.
class InventoryActionsTest : public ::testing::Test {
protected:
    InventoryActionsTest() {
        application.itemLib = std::make_shared<item::ItemLibrary>();
        application.inventory = std::make_shared<item::Inventory>();
        for (const char* id : {"a", "b"}) {
            application.itemLib->add(std::make_shared<const item::Item>(id, id, "", std::nullopt));
        }
        application.inventory->added.add(
            [this](const std::shared_ptr<const item::Item>& item) { signals.push_back("+" + item->id); });
        application.inventory->removed.add(
            [this](const std::shared_ptr<const item::Item>& item) { signals.push_back("-" + item->id); });
        // Drops whatever was logged during set-up, so tests can compare the whole log, down to its
        // being empty.
        log.clear();
    }

    std::vector<std::string> carried() const {
        std::vector<std::string> list;
        for (const auto& item : application.inventory->iterator()) {
            list.push_back(item->id);
        }
        return list;
    }

    Application application{Application::RecordOnly{}};
    testsupport::RecordingLog log;
    std::vector<std::string> signals;
};

TEST_F(InventoryActionsTest, AddItemMovesDeclaredItemsInOrderAndWarnsOfTheOthers) {
    // The second "a" is already carried when its turn comes: it brings an info entry, but no
    // second signal and no second place in the list. The unknown "ghost" doesn't stop the items
    // after it.
    auto add = made<AddItem>(ids({"a", "ghost", "b", "a"}));
    EXPECT_EQ(add->name, "AddItem");
    EXPECT_TRUE(runs(*add));
    EXPECT_EQ(carried(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(signals, (std::vector<std::string>{"+a", "+b"}));
    EXPECT_EQ(log.problems(), "warning: Item with id \"ghost\" doesn't exist.\n");
    EXPECT_TRUE(log.contains("info", "Item with id \"a\" is already in player inventory."));
}

TEST_F(InventoryActionsTest, AnEmptyListCompletesAtOnceAndChangesNothing) {
    auto add = made<AddItem>(ids({}));
    EXPECT_TRUE(runs(*add));
    EXPECT_TRUE(application.inventory->isEmpty());
    // An empty list is valid input and leaves no entry at all, unlike a list that was not given,
    // which is logged as an error.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(InventoryActionsTest, RemoveItemTakesCarriedItemsOutAndTellsOfThoseNotCarried) {
    EXPECT_TRUE(runs(*made<AddItem>(ids({"a", "b"}))));
    signals.clear();
    log.clear();
    // The first "b" is taken out, the second is no longer carried and gives an info entry, and
    // "ghost" is not even declared, which is a warning.
    EXPECT_TRUE(runs(*made<RemoveItem>(ids({"b", "b", "ghost"}))));
    EXPECT_EQ(carried(), std::vector<std::string>{"a"});
    EXPECT_EQ(signals, std::vector<std::string>{"-b"});
    EXPECT_TRUE(log.contains("info", "Item with id \"b\" is not in player inventory."));
    EXPECT_EQ(log.problems(), "warning: Item with id \"ghost\" doesn't exist.\n");
}

TEST_F(InventoryActionsTest, IdentifiersAreReadWhenTheActionRuns) {
    const auto id = textValue("a");
    auto add = made<AddItem>(ScriptValue::Array{ScriptValue(id)});
    // The list holds the value object itself, so this change, made after the action was set up, is
    // what it sees: "b" is added and not "a".
    id->setValue("b");
    EXPECT_TRUE(runs(*add));
    EXPECT_EQ(carried(), std::vector<std::string>{"b"});
}

TEST_F(InventoryActionsTest, CreateItemDeclaresOnceAndTheFirstDeclarationStays) {
    auto create = made<CreateItem>(textValue("key"), textValue("Key"), textValue("Opens the cellar."),
                                   textValue("items/key.png"));
    EXPECT_EQ(create->name, "CreateItem");
    EXPECT_TRUE(runs(*create));
    EXPECT_TRUE(runs(*made<CreateItem>(textValue("key"), textValue("Other"), textValue(""))));
    const auto key = application.itemLib->get("key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name, "Key");
    EXPECT_EQ(key->desc, "Opens the cellar.");
    EXPECT_EQ(key->imageUrl, "items/key.png");
    EXPECT_EQ(log.problems(), "warning: Item with id \"key\" already exists, new item is ignored.\n");
    // Without the picture's address the item has none.
    EXPECT_TRUE(runs(*made<CreateItem>(textValue("coin"), textValue("Coin"), textValue("Shiny."))));
    EXPECT_EQ(application.itemLib->get("coin")->imageUrl, std::nullopt);
}

// Missing inputs, null entries and indexes the action does not know are logged; the action still completes.
TEST_F(InventoryActionsTest, BadParametersAreLoggedAndTheActionCompletes) {
    auto add = std::make_shared<AddItem>();
    // The list belongs at index 0, so index 1 is refused and the list stays missing: one mistake,
    // two errors.
    add->setParameter(1, ids({"a"}));
    EXPECT_TRUE(runs(*add));
    EXPECT_EQ(log.problems(),
              "error: Action AddItem.setParameter() => invalid index \"1\" --- value \"[a]\".\n"
              "error: Script action \"AddItem\" has no input m_itemIds, so it completes without effect\n");
    log.clear();
    EXPECT_TRUE(runs(*made<RemoveItem>(ScriptValue::Array{ScriptValue(), ScriptValue(textValue("a"))})));
    EXPECT_EQ(log.problems(), "error: RemoveItem: an item identifier of the list is null, skipped.\n");
    log.clear();
    // With two inputs given, the description at index 2 is missing, and index 4 is one past the
    // picture's address at 3. The missing description is what keeps the item out of the library.
    auto create = made<CreateItem>(textValue("x"), textValue("X"));
    create->setParameter(4, ScriptValue("extra"));
    EXPECT_TRUE(runs(*create));
    EXPECT_EQ(log.problems(),
              "error: Action CreateItem.setParameter() => invalid index \"4\" --- value \"extra\".\n"
              "error: Script action \"CreateItem\" has no input m_description, so it completes without effect\n");
    EXPECT_FALSE(application.itemLib->exists("x"));
    EXPECT_TRUE(carried().empty());
}

TEST_F(InventoryActionsTest, WithoutTheRunsInventoryTheActionsSayItAndComplete) {
    // Each action has to check for the object it needs before using it, and completes even when
    // there is none.
    application.itemLib = nullptr;
    application.inventory = nullptr;
    EXPECT_TRUE(runs(*made<AddItem>(ids({"a"}))));
    EXPECT_TRUE(runs(*made<CreateItem>(textValue("x"), textValue("X"), textValue(""))));
    EXPECT_EQ(log.problems(),
              "error: AddItem: the game has no inventory yet.\n"
              "error: CreateItem: the game has no item library yet.\n");
}

} // namespace
} // namespace scenarioScript::action::inventory
