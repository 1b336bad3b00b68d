#include "game/tracker/Tracker.h"
#include "quorvent/scripts/ScriptValue.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tracker::type {
namespace {

using quorvent::scripts::ScriptValue;

struct TypedCase {
    std::string name;
    std::function<void(Tracker&)> report;
    std::vector<std::string> calls;
};

// Extensions first, in the verb's order, then the trace; a missing type is the family's generic member,
// and the id goes out unchanged.
TEST(TypedTrackersTest, EachOperationSendsItsExtensionsThenItsTrace) {
    testsupport::RecordingLog log;
    testsupport::FakeTrackerPage page;
    Tracker tracker(page.loop);
    tracker.init();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TypedCase> cases = {
        {"initialized",
         [](Tracker& t) { t.completable.initialized("Game/SkerrowinQuorvent", Completable::game); },
         {R"(ActionTrace("initialized", "game", "Game/SkerrowinQuorvent"))"}},
        {"progressed",
         [](Tracker& t) { t.completable.progressed("Quest 1", 1.5, Completable::storyNode); },
         {R"(AddExtension("progress", "1.5"))", R"(ActionTrace("progressed", "storynode", "Quest 1"))"}},
        {"completed",
         [](Tracker& t) { t.completable.completed("Game/SkerrowinQuorvent", true, 1, Completable::game); },
         {R"(AddExtension("success", "true"))", R"(AddExtension("score", "1"))",
          R"(ActionTrace("completed", "game", "Game/SkerrowinQuorvent"))"}},
        {"completed without a score",
         [nan](Tracker& t) { t.completable.completed("q", false, nan); },
         {R"(AddExtension("success", "false"))", R"(ActionTrace("completed", "completable", "q"))"}},
        {"accessed",
         [](Tracker& t) { t.accessible.accessed("Hall"); },
         {R"(ActionTrace("accessed", "accessible", "Hall"))"}},
        {"skipped",
         [](Tracker& t) { t.accessible.skipped("Intro", Accessible::cutscene); },
         {R"(ActionTrace("skipped", "cutscene", "Intro"))"}},
        {"selected without success",
         [](Tracker& t) { t.alternative.selected("Door", "blue", ScriptValue()); },
         {R"(AddExtension("response", "blue"))", R"(ActionTrace("selected", "alternative", "Door"))"}},
        {"selected false",
         [](Tracker& t) { t.alternative.selected("Door", "red", ScriptValue(false), Alternative::menu); },
         {R"(AddExtension("response", "red"))", R"(AddExtension("success", "false"))",
          R"(ActionTrace("selected", "menu", "Door"))"}},
        {"selected text",
         [](Tracker& t) { t.alternative.selected("Door", "red", ScriptValue(std::string("false"))); },
         {R"(AddExtension("response", "red"))", R"(AddExtension("success", "true"))",
          R"(ActionTrace("selected", "alternative", "Door"))"}},
        {"unlocked",
         [](Tracker& t) { t.alternative.unlocked("Vault", "key", Alternative::path); },
         {R"(AddExtension("response", "key"))", R"(ActionTrace("unlocked", "path", "Vault"))"}},
        {"interacted",
         [](Tracker& t) { t.gameObject.interacted(" NPC/Hall/Guard "); },
         {R"(ActionTrace("interacted", "gameobject", " NPC/Hall/Guard "))"}},
        {"used",
         [](Tracker& t) { t.gameObject.used("Item/Hall/Key", TrackedGameObject::item); },
         {R"(ActionTrace("used", "item", "Item/Hall/Key"))"}},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        page.webViews.page().evaluated.clear();
        c.report(tracker);
        EXPECT_EQ(page.calls(), c.calls);
    }
}

} // namespace
} // namespace tracker::type
