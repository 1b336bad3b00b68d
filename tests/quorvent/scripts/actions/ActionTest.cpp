/*
 * Follows an action from execute through executeSpecific to the dispatch of its completed signal,
 * and checks the done and stop flags and the log records made on the way. Two small actions drive
 * the tests: one dispatches completed inside executeSpecific, the other waits until finish is
 * called. The fixture's record method gives an action a module and a callback that copies each log
 * record into steps. A logged run leaves two steps, "start" and "complete", which is why the
 * expected counts come in pairs.
 */
#include "quorvent/scripts/actions/Action.h"

#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::log::SeNodeLogData;
using quorvent::standard::scripts::components::ModuleScript;
using quorvent::standard::scripts::components::ProjectScript;

// Completes inside execute.
class Instant : public Action {
public:
    Instant() : Action("Instant") {}

protected:
    void executeSpecific() override { completed.dispatch(); }
};

// Completes when told; takes a child action at index 0 and a text at index 1.
class Later : public Action {
public:
    Later() : Action("Later") {}

    // A value that is not an action makes objectAs throw, and null clears the child. Other indexes
    // are only reported through parametersError, so they leave the child as it was.
    void setParameter(std::int32_t index, const ScriptValue& value) override {
        if (index == 0) {
            m_child = value.objectAs<Action>();
        } else {
            parametersError(index, value);
        }
    }
    void finish() { completed.dispatch(); }

    std::shared_ptr<Action> m_child;

protected:
    // The base fields are written first, so the child comes last in the list. The tests compare
    // the whole list, which makes this order matter.
    void addNodeData(NodeData& data) const override {
        Action::addNodeData(data);
        putField(data, "m_child", m_child);
    }
};

// Holds copies of the record's strings, so a step can still be read after the callback has
// returned.
struct Step {
    std::string trigger;
    std::string step;
    std::string nodeName;
    SeNodeLogData::NodeData nodeData;
};

class ActionTest : public ::testing::Test {
protected:
    ActionTest() {
        project.name = "P";
        module.name = "M";
        module.projectRef = &project;
    }

    // Installs a callback that records each step and answers `answer`.
    void record(Action& action, std::optional<bool> answer = true) {
        action.setModuleRef(&module);
        // The lambda keeps a pointer to the fixture. Actions are locals of a test body and are
        // gone before the fixture is.
        action.setLogCallBack([this, answer](const SeNodeLogData& data) {
            // Trigger, step and node name are dereferenced without a check, so each record must
            // have them set. An unused trigger is an empty text, not a missing one.
            steps.push_back({*data.triggerCalled, *data.stepCalled, *data.nodeName, data.nodeData});
            return answer;
        });
    }

    testsupport::RecordingLog log;
    ProjectScript project;
    ModuleScript module;
    std::vector<Step> steps;
};

TEST_F(ActionTest, RunsCompletesAndRunsAgain) {
    Instant action;
    record(action);
    int completions = 0;
    action.completed.add([&] { ++completions; });

    action.execute();
    EXPECT_TRUE(action.isDone());
    action.execute("Click");

    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(action.isDone());
    ASSERT_EQ(steps.size(), 4u);
    // This is the trigger name logged when execute gets no argument. The completion record carries
    // an empty trigger.
    EXPECT_EQ(steps[0].trigger, "autoOrManualExecute");
    EXPECT_EQ(steps[0].step, "start");
    EXPECT_EQ(steps[1].trigger, "");
    EXPECT_EQ(steps[1].step, "complete");
    EXPECT_EQ(steps[2].trigger, "Click");
    EXPECT_EQ(steps[3].step, "complete");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ActionTest, StarterListenerRunsBeforeTheActionsOwnCompletion) {
    Later first;
    Instant second;
    record(first);
    record(second);
    std::optional<bool> doneSeenByListener;
    // Added before execute, so it is called before the action's own handling of the completion.
    // That is why it still sees isDone as false.
    first.completed.addOnce([&] {
        doneSeenByListener = first.isDone();
        second.execute();
    });

    first.execute();
    EXPECT_FALSE(first.isDone());
    first.finish();

    EXPECT_EQ(doneSeenByListener, false);
    EXPECT_TRUE(first.isDone());
    std::vector<std::string> order;
    for (const Step& step : steps) {
        order.push_back(step.nodeName + " " + step.step);
    }
    // The second action starts and completes entirely within the listener, so its two records fall
    // between the start and the completion of the first.
    EXPECT_EQ(order, (std::vector<std::string>{"Later start", "Instant start", "Instant complete", "Later complete"}));
}

TEST_F(ActionTest, StopIsClearedByTheNextCompletion) {
    Later action;
    action.execute();
    // Stopping only raises a flag in this action and does not complete it. The flag is lowered by
    // the completion that follows.
    action.stop();
    EXPECT_TRUE(action.isStopping());
    EXPECT_FALSE(action.isDone());

    action.finish();
    EXPECT_FALSE(action.isStopping());
    EXPECT_TRUE(action.isDone());
}

TEST_F(ActionTest, LogNameAndClassName) {
    Later action;
    EXPECT_EQ(action.getLogName(), "Later");
    action.setNodeId("7");
    EXPECT_EQ(action.getLogName(), "Later:7");
    EXPECT_EQ(action.toString(), "Later:7");
    // The class name does not come from the name given to the constructor, which appears in the
    // log name instead.
    EXPECT_EQ(Action("Base").getClassName(), "quorvent.scripts.actions.Action");
}

TEST_F(ActionTest, ParametersByIndex) {
    Later action;
    auto child = std::make_shared<Instant>();
    action.setParameter(0, child);
    EXPECT_EQ(action.m_child, child);

    // Index 3 is refused with an error in the log and without an exception. The message shows the
    // value as text, so the array appears in its script form.
    action.setParameter(3, ScriptValue(ScriptValue::Array{"a", 1.5, true, nullptr}));
    EXPECT_TRUE(
        log.contains("error", "Action Later.setParameter() => invalid index \"3\" --- value \"[a,1.5,true,null]\"."));
    EXPECT_EQ(action.m_child, child);

    EXPECT_THROW(action.setParameter(0, "text"), std::invalid_argument);
    action.setParameter(0, nullptr);
    EXPECT_EQ(action.m_child, nullptr);
}

TEST_F(ActionTest, NodeDataListsSetFieldsOnly) {
    Later action;
    record(action);
    action.execute();
    ASSERT_EQ(steps.size(), 1u);
    // Node id and child are still unset here, and unset fields are left out rather than listed as
    // empty.
    EXPECT_EQ(steps[0].nodeData, (SeNodeLogData::NodeData{{"name", "Later"}, {"m_completed", "false"}}));

    auto child = std::make_shared<Instant>();
    child->setNodeId("9");
    action.setNodeId("4");
    action.setParameter(0, child);
    action.finish();
    // The completed flag is already "true" in the completion record, so it is set before the
    // record is built. The child appears under its log name, with its node id.
    EXPECT_EQ(steps[1].nodeData,
              (SeNodeLogData::NodeData{
                  {"name", "Later"}, {"m_nodeId", "4"}, {"m_completed", "true"}, {"m_child", "Instant:9"}}));
}

TEST_F(ActionTest, WithoutCallbackNothingIsLogged) {
    Instant action;
    action.execute();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ActionTest, FailedLoggingWarnsAndTheRunGoesOn) {
    struct Case {
        const char* what;
        std::optional<bool> answer;
        bool withModule;
        std::string warning;
    };
    // A false answer and no answer count as the same failure. In the last case the callback would
    // answer true but is not reached, because there is no module to log under.
    const std::vector<Case> cases = {
        {"false answer", false, true, "Error when try to log action \"Instant\" : Log callback failed"},
        {"no answer", std::nullopt, true, "Error when try to log action \"Instant\" : Log callback failed"},
        {"no module", true, false, "Error when try to log action \"Instant\" : no module and project to log under"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Log and steps belong to the fixture and are shared by all cases, so each case starts by
        // emptying them.
        log.clear();
        steps.clear();
        Instant action;
        record(action, test.answer);
        if (!test.withModule) {
            action.setModuleRef(nullptr);
        }
        action.execute();
        EXPECT_TRUE(action.isDone());
        // One warning for the start and one for the completion: the failure of the first record
        // does not prevent the second.
        EXPECT_EQ(log.count("warning", test.warning), 2u);
        EXPECT_EQ(steps.size(), test.withModule ? 2u : 0u);
    }
}

TEST_F(ActionTest, ThrowingCallbackIsContained) {
    Instant action;
    action.setModuleRef(&module);
    // The exception must stay inside the logging. Its text becomes the end of the warning, and the
    // action still completes.
    action.setLogCallBack([](const SeNodeLogData&) -> std::optional<bool> { throw std::runtime_error("disk full"); });
    action.execute();
    EXPECT_TRUE(action.isDone());
    EXPECT_EQ(log.count("warning", "Error when try to log action \"Instant\" : disk full"), 2u);
}

TEST_F(ActionTest, CanLogMeOffSkipsTheCallback) {
    Instant action;
    record(action);
    // The switch is looked at before the callback, so nothing is recorded although a callback is
    // installed. Each skipped record leaves an info line.
    action.canLogMe = false;
    action.execute();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log.count("info", "Skip logging action Instant"), 2u);
}

TEST(ActionSerialise, ArraysOfValuesAndActions) {
    Action action("A");
    auto child = std::make_shared<Action>("Child");
    EXPECT_EQ(action.serialiseArray({}), "[]");
    // Items are joined with a comma and a space, unlike the text of a script array, which has no
    // space. Actions appear under their log name and 2.0 is written as "2".
    EXPECT_EQ(action.serialiseArray({child, 2.0, "x"}), "[Child, 2, x]");
}

} // namespace
