/*
 * Checks the three actions that report the start, progress and end of a completable to the
 * application's tracker. The fixture connects a real tracker to a fake page that records each
 * call, and remembers how many calls the connection took, so reported() returns only what came
 * later. Tests make an action, execute it through runs(), and compare both the page calls and the
 * logged problems. In every case run here the action completes within execute(), even when it
 * refuses its inputs or finds no tracker.
 */
#include "game/Application.h"
#include "game/scenarioScript/action/tracker/CompletableEnd.h"
#include "game/scenarioScript/action/tracker/CompletableProgress.h"
#include "game/scenarioScript/action/tracker/CompletableStart.h"
#include "game/tracker/TrackerEnums.h"
#include "game/util/SkerrowinTracker.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/scripts/enums/EnumVal.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "support/FakeTrackerPage.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scenarioScript::action::tracker {
namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::enums::EnumTypes;
using quorvent::scripts::enums::EnumVal;
using quorvent::scripts::functionBool::BoolValue;
using quorvent::scripts::functionString::StringValue;
using testsupport::scripts::boolValue;
using testsupport::scripts::made;
using testsupport::scripts::numberValue;
using testsupport::scripts::textValue;

// A scenario's enumeration value: a member of one of the tracker's enumerations, by its tag.
std::shared_ptr<EnumVal> member(const std::string& enumeration, const std::string& tag) {
    // The registry is global and shared by all tests. The enumerations are registered on each
    // call, before get(), so no test depends on another having run first.
    EnumTypes& types = EnumTypes::global();
    ::tracker::TrackerEnums::registerAll(types);
    // The value is bound to its enumeration here, and parameter 0 then picks the member. That is
    // how a member of the wrong enumeration can be built for the refusal test.
    auto value = std::make_shared<EnumVal>(types.get(enumeration));
    value->setParameter(0, ScriptValue(tag));
    return value;
}

std::shared_ptr<EnumVal> completable(const std::string& tag) {
    return member("tracker.type.Completable", tag);
}

// Whether the action completed within its run.
bool runs(Action& action) {
    // The flag is a local captured by reference, so this suits actions that complete inside
    // execute() and not ones that finish later.
    bool done = false;
    action.completed.addOnce([&done] { done = true; });
    action.execute();
    return done;
}

// The game's tracker, connected to the learning platform's page, as the actions find it in the run.
class TrackerActionsTest : public ::testing::Test {
protected:
    // The order matters: the tracker is built on the page's loop and initialised, the page loads,
    // the connection is requested, and only then are the login and start callbacks answered. The
    // calls made up to that point are counted last, so that they stay out of reported().
    TrackerActionsTest() {
        application.tracker = std::make_shared<util::SkerrowinTracker>(page.loop);
        application.tracker->init();
        page.load();
        application.tracker->lazyConnect("access-7", "code-9", [](const nlohmann::ordered_json&, bool) {});
        page.answer("LoginSkerrowinCallback", "{}", true);
        page.answer("StartCallback", "{}", true);
        connected = page.calls().size();
        log.clear();
    }

    // The page calls made since the tracker connected.
    std::vector<std::string> reported() const {
        // The page's list only grows during a test, so the part after the first `connected`
        // entries is what the action sent. With nothing sent the range is empty.
        const auto& calls = page.calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(connected), calls.end()};
    }

    testsupport::RecordingLog log;
    // Declared before the application and therefore destroyed after it, since the tracker held
    // there was built on this page's loop.
    testsupport::FakeTrackerPage page;
    Application application{Application::RecordOnly{}};
    // Index of the first call that reported() returns. A test may move it forward to look at one
    // action alone.
    std::size_t connected = 0;
};

// The action is described by a function instead of being stored ready-made, so it is built inside
// the loop, after the log is cleared, and a problem raised while building it counts for its own
// case.
struct Report {
    std::string label;
    std::function<std::shared_ptr<Action>()> make;
    std::vector<std::string> calls;
    std::string problems;
};

TEST_F(TrackerActionsTest, EachActionReportsItsCompletableOnceAndCompletesAtOnce) {
    // Extensions are expected before the trace they belong to, success ahead of score. A null or
    // absent type is sent as "completable", and the tag "storyNode" goes out as "storynode". A
    // progress of 1.5 is neither clamped nor dropped, only accompanied by a warning.
    const std::vector<Report> reports = {
        {"a start without a type is of the type completable",
         [] { return made<CompletableStart>(textValue("Quest/Cellar")); },
         {R"(ActionTrace("initialized", "completable", "Quest/Cellar"))"},
         ""},
        {"a start of a given type",
         [] { return made<CompletableStart>(textValue("Level 2"), completable("level")); },
         {R"(ActionTrace("initialized", "level", "Level 2"))"},
         ""},
        {"a progress of a type sent lower-cased",
         [] { return made<CompletableProgress>(textValue("Tale"), completable("storyNode"), numberValue(0.5)); },
         {R"(AddExtension("progress", "0.5"))", R"(ActionTrace("progressed", "storynode", "Tale"))"},
         ""},
        {"a progress beyond 1 is sent, with the tracker's warning",
         [] { return made<CompletableProgress>(textValue("Race"), nullptr, numberValue(1.5)); },
         {R"(AddExtension("progress", "1.5"))", R"(ActionTrace("progressed", "completable", "Race"))"},
         "warning: Progress recommended between 0 and 1 (current: 1.5)\n"},
        {"an end with its success and score, before any start",
         [] {
             return made<CompletableEnd>(textValue("Quest/Cellar"), completable("quest"), boolValue(false),
                                         numberValue(0.25));
         },
         {R"(AddExtension("success", "false"))", R"(AddExtension("score", "0.25"))",
          R"(ActionTrace("completed", "quest", "Quest/Cellar"))"},
         ""},
        {"an end without a type",
         [] { return made<CompletableEnd>(textValue("Stage"), nullptr, boolValue(true), numberValue(1)); },
         {R"(AddExtension("success", "true"))", R"(AddExtension("score", "1"))",
          R"(ActionTrace("completed", "completable", "Stage"))"},
         ""},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.label);
        // Moves the starting point past the calls of earlier cases, so each comparison sees one
        // action's calls.
        connected = page.calls().size();
        log.clear();
        const auto action = report.make();
        EXPECT_TRUE(runs(*action));
        EXPECT_EQ(reported(), report.calls);
        EXPECT_EQ(log.problems(), report.problems);
    }
}

// The action keeps the script's value objects and reads them on execution, so a scenario may
// change a variable between building an action and running it.
TEST_F(TrackerActionsTest, ValuesAreReadWhenTheActionRuns) {
    const auto id = textValue("Quest/Cellar");
    const auto type = completable("quest");
    const auto success = boolValue(false);
    const auto score = numberValue(0.1);
    // Made with "Quest/Cellar", "quest", false and 0.1. All four are changed afterwards, and the
    // report must hold only the later values: "Quest/Attic", "combat", true and 0.75.
    const auto end = made<CompletableEnd>(id, type, success, score);
    id->setValue("Quest/Attic");
    type->setParameter(0, ScriptValue("combat"));
    success->setValue(true);
    score->setValue(0.75);
    EXPECT_TRUE(runs(*end));
    EXPECT_EQ(reported(),
              (std::vector<std::string>{R"(AddExtension("success", "true"))", R"(AddExtension("score", "0.75"))",
                                        R"(ActionTrace("completed", "combat", "Quest/Attic"))"}));
}

// Like Report, but without expected calls, because a refused action must send none.
struct Refused {
    std::string label;
    std::function<std::shared_ptr<Action>()> make;
    std::string problems;
};

// A refusal must still complete the action, otherwise the scenario waiting for it would stand
// still.
TEST_F(TrackerActionsTest, AMissingValueOrATypeOfAnotherEnumerationReportsNothingAndCompletes) {
    // The type is optional, but the other inputs are required, and each missing one is logged on
    // its own line: an end without success and score gives two. A type that is present but not a
    // member of the right enumeration is refused instead of falling back to "completable".
    const std::vector<Refused> refused = {
        {"no identifier", [] { return made<CompletableStart>(nullptr, completable("quest")); },
         "error: Script action \"CompletableStart\" has no input m_completableId, so it completes without effect\n"},
        {"no progress", [] { return made<CompletableProgress>(textValue("Tale")); },
         "error: Script action \"CompletableProgress\" has no input m_progress, so it completes without effect\n"},
        {"no success nor score", [] { return made<CompletableEnd>(textValue("Stage"), completable("stage")); },
         "error: Script action \"CompletableEnd\" has no input m_success, so it completes without effect\n"
         "error: Script action \"CompletableEnd\" has no input m_score, so it completes without effect\n"},
        {"a type of another enumeration",
         [] { return made<CompletableStart>(textValue("Guard"), member("tracker.type.TrackedGameObject", "npc")); },
         "error: Script action \"CompletableStart\" has the type \"npc\", which is no tracker.type.Completable, so "
         "it completes without effect\n"},
        {"a type holding no member",
         [] {
             // The member is replaced by a plain string with the same text as a valid tag, which
             // shows that the text alone is not enough.
             auto type = completable("quest");
             type->setValue(ScriptValue("quest"));
             return made<CompletableEnd>(textValue("Stage"), type, boolValue(true), numberValue(1));
         },
         "error: Script action \"CompletableEnd\" has the type \"quest\", which is no tracker.type.Completable, so "
         "it completes without effect\n"},
    };
    for (const Refused& refusal : refused) {
        SCOPED_TRACE(refusal.label);
        log.clear();
        const auto action = refusal.make();
        EXPECT_TRUE(runs(*action));
        // The starting point is not moved between these cases, so a call sent by one of them would
        // show in the later ones too.
        EXPECT_TRUE(reported().empty());
        EXPECT_EQ(log.problems(), refusal.problems);
    }
}

TEST_F(TrackerActionsTest, OtherIndexesAreParameterErrorsAndOtherClassesTypeErrors) {
    struct Index {
        std::shared_ptr<Action> action;
        std::int32_t index;
    };
    // Each index is the first one past the action's parameters: a start takes 0 and 1, a progress
    // 0 to 2, an end 0 to 3. The last case covers a negative index.
    const std::vector<Index> indexes = {{std::make_shared<CompletableStart>(), 2},
                                        {std::make_shared<CompletableProgress>(), 3},
                                        {std::make_shared<CompletableEnd>(), 4},
                                        {std::make_shared<CompletableEnd>(), -1}};
    for (const Index& wrong : indexes) {
        log.clear();
        wrong.action->setParameter(wrong.index, ScriptValue(numberValue(0.5)));
        EXPECT_EQ(log.problems(), "error: Action " + wrong.action->name + ".setParameter() => invalid index \"" +
                                      std::to_string(wrong.index) + "\" --- value \"0.5\".\n");
    }
    // A valid index with a value of the wrong class throws, unlike an unknown index, which is only
    // logged. The three calls pass a string as the type, a number as the success and a boolean as
    // the score.
    CompletableEnd end;
    EXPECT_THROW(end.setParameter(1, ScriptValue(textValue("quest"))), std::invalid_argument);
    EXPECT_THROW(end.setParameter(2, ScriptValue(numberValue(1))), std::invalid_argument);
    EXPECT_THROW(end.setParameter(3, ScriptValue(boolValue(true))), std::invalid_argument);
}

// Does without the fixture on purpose, since that would supply both the application and a
// connected tracker.
TEST(TrackerActionsWithoutTrackerTest, TheActionsCompleteWithoutAnApplicationOrItsTracker) {
    testsupport::RecordingLog log;
    // Run twice, once for each situation. The empty log shows that an absent tracker is no error
    // for the actions.
    const auto run = [&log] {
        EXPECT_TRUE(runs(*made<CompletableStart>(textValue("Quest"))));
        EXPECT_TRUE(runs(*made<CompletableProgress>(textValue("Quest"), completable("quest"), numberValue(0.5))));
        EXPECT_TRUE(runs(*made<CompletableEnd>(textValue("Quest"), nullptr, boolValue(true), numberValue(1))));
        EXPECT_EQ(log.problems(), "");
    };
    // Guards the premise of the first run: an application left over from elsewhere would make it
    // test something else.
    ASSERT_EQ(Application::global, nullptr);
    run();
    Application application{Application::RecordOnly{}};
    // Now an application exists but its tracker was never set, which is the second way for it to
    // be absent.
    ASSERT_EQ(application.tracker, nullptr);
    run();
}

} // namespace
} // namespace scenarioScript::action::tracker
