/*
 * Checks that the script classes of the game can be made from their dotted names, as the family a
 * caller asks for. A table pairs each name with its family, and the first test walks it, asking a
 * filled registry for both families each time. The second test fills one registry twice and
 * samples it, taking in classes of the engine too. Each test builds its own registry, so nothing
 * registered in one reaches the other.
 */
#include "game/GameScriptClasses.h"

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvent::scripts::Component;
using quorvent::scripts::actions::Action;

// The base type a name must be made as: action stands for Action, value for Component. The other
// base must give null.
enum class Family { action, value };

struct Named {
    // The full dotted name, which is both the key for create and the source of the expected short
    // name. For scenarioScript.poi.GetPOI the last dot is at index 18, so the short name starts at
    // 19 and is GetPOI.
    std::string name;
    Family family;
};

// Every dotted class name a scenario of the game may name beyond the engine's own (which their own test
// lists), with the family the parser asks for. One row per class as the game's vocabulary grows.
const std::vector<Named> gameClasses{
    {"scenarioScript.poi.POIValue", Family::value},
    {"scenarioScript.poi.ListOfPOIValue", Family::value},
    {"scenarioScript.poi.GetPOI", Family::action},
    {"scenarioScript.poi.ListSize", Family::action},
    {"scenarioScript.minigame.MiniGameValue", Family::value},
    {"scenarioScript.mixed.ListOrGameValue", Family::value},
    {"scenarioScript.mixed.IsAListOfPOI", Family::value},
    {"scenarioScript.mixed.ConvertToListOfPOI", Family::action},
    {"scenarioScript.mixed.ConvertToMiniGame", Family::action},
    {"scenarioScript.action.tracker.CompletableStart", Family::action},
    {"scenarioScript.action.tracker.CompletableProgress", Family::action},
    {"scenarioScript.action.tracker.CompletableEnd", Family::action},
    {"scenarioScript.action.dialog.ShowChoice", Family::action},
    {"scenarioScript.action.dialog.bubble.ShowBubble", Family::action},
    {"scenarioScript.action.dialog.bubble.ShowBubbleDialog", Family::action},
    {"scenarioScript.action.scene.AvatarGoToScene", Family::action},
    {"scenarioScript.action.scene.MoveAvatar", Family::action},
    {"scenarioScript.action.scene.SetCameraZoom", Family::action},
    {"scenarioScript.action.scene.SetClickable", Family::action},
    {"scenarioScript.action.scene.ShowAvatar", Family::action},
    {"scenarioScript.action.scene.ShowEntities", Family::action},
    {"scenarioScript.action.scene.TeleportEntity", Family::action},
    {"scenarioScript.action.global.ChangeModule", Family::action},
    {"scenarioScript.action.global.EndGame", Family::action},
    {"scenarioScript.action.inventory.CreateItem", Family::action},
    {"scenarioScript.action.inventory.AddItem", Family::action},
    {"scenarioScript.action.inventory.RemoveItem", Family::action},
    {"scenarioScript.action.text.ShowTexts", Family::action},
    {"scenarioScript.action.global.ShowWebView", Family::action},
    {"scenarioScript.poi.DisplayStart", Family::action},
    {"scenarioScript.poi.DisplayPOI", Family::action},
    {"scenarioScript.poi.DisplayEnd", Family::action},
    {"scenarioScript.poi.DisplayListOfPOI", Family::action},
    {"scenarioScript.minigame.DisplayMiniGame", Family::action},
    {"scenarioScript.functions.global.IsMobile", Family::value},
};

TEST(GameScriptClassesTest, EveryClassIsMadeByItsDottedNameInItsFamilyOnly) {
    quorvent::tools::factory::ClassRegistry registry;
    GameScriptClasses::registerAll(registry);
    for (const Named& named : gameClasses) {
        // Both families are asked for on every row, whichever is expected, so that a class offered
        // under the wrong one is caught as well as a missing one.
        const auto action = registry.create<Action>(named.name);
        const auto value = registry.create<Component>(named.name);
        if (named.family == Family::action) {
            // Fatal because the lines below dereference the pointer. It also ends the whole test,
            // so rows after the first missing class are not checked in that run, while a failed
            // EXPECT lets the loop go on.
            ASSERT_NE(action, nullptr) << named.name;
            EXPECT_EQ(value, nullptr) << named.name;
            // Getting an object is not enough: its own class key must carry the name it was asked
            // for by, which tells apart two classes whose names were swapped at registration.
            EXPECT_EQ(quorvent::tools::container::classKeyOf(*action).name(), named.name);
            // An action is named after its short class name.
            EXPECT_EQ(action->name, named.name.substr(named.name.rfind('.') + 1));
        } else {
            ASSERT_NE(value, nullptr) << named.name;
            EXPECT_EQ(action, nullptr) << named.name;
            EXPECT_EQ(quorvent::tools::container::classKeyOf(*value).name(), named.name);
        }
    }
}

TEST(GameScriptClassesTest, TheEnginesClassesComeWithTheGamesAndRegisteringAgainChangesNothing) {
    quorvent::tools::factory::ClassRegistry registry;
    GameScriptClasses::registerAll(registry);
    // The second call works on the registry that is already full, so registerAll has to accept
    // names that are present. The three lookups then sample an engine action, an engine value and
    // a game action.
    GameScriptClasses::registerAll(registry);
    EXPECT_NE(registry.create<Action>("quorvent.scripts.actions.standard.Trace"), nullptr);
    EXPECT_NE(registry.create<Component>("quorvent.scripts.functionString.StringValue"), nullptr);
    EXPECT_NE(registry.create<Action>("scenarioScript.poi.GetPOI"), nullptr);
}

} // namespace
