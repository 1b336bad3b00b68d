#include "game/tracker/TrackerEnums.h"

#include "game/tracker/Extension.h"
#include "game/tracker/Verb.h"
#include "game/tracker/type/Accessible.h"
#include "game/tracker/type/Alternative.h"
#include "game/tracker/type/Completable.h"
#include "game/tracker/type/TrackedGameObject.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/scripts/enums/EnumVal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tracker {
namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::enums::EnumTypes;
using quorvent::scripts::enums::EnumVal;

struct Registered {
    std::string name;
    std::vector<std::string> tags;
};

TEST(TrackerEnumsTest, EveryEnumerationIsInTheScenarioTableWithItsTagsInIndexOrder) {
    EnumTypes types;
    TrackerEnums::registerAll(types);
    const std::vector<Registered> expected = {
        {"tracker.Verb",
         {"initialized", "progressed", "completed", "accessed", "skipped", "selected", "unlocked", "interacted",
          "used"}},
        {"tracker.Extension", {"score", "success", "response", "completion", "health", "position", "progress"}},
        {"tracker.type.Accessible", {"screen", "area", "zone", "cutscene", "accessible"}},
        {"tracker.type.Alternative", {"question", "menu", "dialog", "path", "arena", "alternative"}},
        {"tracker.type.Completable",
         {"game", "session", "level", "quest", "stage", "combat", "storyNode", "race", "completable"}},
        {"tracker.type.TrackedGameObject", {"enemy", "npc", "item", "gameObject"}},
    };
    for (const Registered& e : expected) {
        SCOPED_TRACE(e.name);
        const auto type = types.get(e.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->tags(), e.tags);
    }
}

TEST(TrackerEnumsTest, MembersAreSentLowerCasedAndFoundByTheirExactTag) {
    using type::Completable;
    using type::TrackedGameObject;
    EXPECT_EQ(Enumeration<Completable>::text(Completable::storyNode), "storynode");
    EXPECT_EQ(Enumeration<TrackedGameObject>::text(TrackedGameObject::gameObject), "gameobject");
    EXPECT_EQ(Enumeration<Verb>::text(Verb::interacted), "interacted");
    EXPECT_EQ(Enumeration<Extension>::index(Extension::progress), 6);
    EXPECT_EQ(Enumeration<Completable>::tag(Completable::storyNode), "storyNode");
    EXPECT_EQ(Enumeration<Completable>::byTag("storyNode"), Completable::storyNode);
    EXPECT_EQ(Enumeration<Completable>::byTag("storynode"), std::nullopt);
}

TEST(TrackerEnumsTest, AScenarioValueOfTheTypeGivesItsMemberAndOneOfAnotherTypeNone) {
    EnumTypes& types = EnumTypes::global();
    TrackerEnums::registerAll(types);
    EnumVal quest(types.get("tracker.type.Completable"));
    quest.setParameter(0, ScriptValue(std::string("storyNode")));
    const ScriptValue value = quest.getValue();
    ASSERT_NE(value.asEnum(), nullptr);
    EXPECT_EQ(Enumeration<type::Completable>::fromMember(*value.asEnum()), type::Completable::storyNode);
    EnumVal npc(types.get("tracker.type.TrackedGameObject"));
    npc.setParameter(0, ScriptValue(std::string("npc")));
    EXPECT_EQ(Enumeration<type::Completable>::fromMember(*npc.getValue().asEnum()), std::nullopt);
    EXPECT_EQ(Enumeration<type::TrackedGameObject>::fromMember(*npc.getValue().asEnum()), type::TrackedGameObject::npc);
}

} // namespace
} // namespace tracker
