#include "quorvent/scripts/Component.h"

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

namespace scripttest {

using quorvent::scripts::Component;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::actions::Action;
using quorvent::scripts::log::SeNodeLogData;
using quorvent::standard::scripts::components::ModuleScript;
using quorvent::standard::scripts::components::ProjectScript;

// A value function counting its computations; takes an input function at index 0 and an action at index 1.
class Counter : public Component {
public:
    void setParameter(std::int32_t index, const ScriptValue& value) override {
        if (index == 0) {
            m_input = value.objectAs<Component>();
        } else if (index == 1) {
            m_action = value.objectAs<Action>();
        } else {
            parametersError(index, value);
        }
    }
    std::string toString() const override { return getValue().toText(); }

    mutable int computations = 0;
    std::shared_ptr<Component> m_input;
    std::shared_ptr<Action> m_action;

protected:
    ScriptValue specificGetValue() const override { return ++computations; }
    void addNodeData(NodeData& data) const override {
        Component::addNodeData(data);
        putField(data, "m_input", m_input);
        putField(data, "m_action", m_action);
    }
};

} // namespace scripttest

namespace {

using namespace scripttest;

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest() {
        project.name = "P";
        module.name = "M";
        module.projectRef = &project;
    }

    void record(Component& component, std::optional<bool> answer = true) {
        component.setModuleRef(&module);
        component.setLogCallBack([this, answer](const SeNodeLogData& data) {
            records.push_back(data.toString());
            return answer;
        });
    }

    testsupport::RecordingLog log;
    ProjectScript project;
    ModuleScript module;
    std::vector<std::string> records;
};

TEST_F(ComponentTest, BareComponentAnswersTheBaseConversions) {
    Component component;
    EXPECT_TRUE(component.getValue().isNull());
    EXPECT_EQ(component.toString(), "");
    EXPECT_EQ(component.toInt(), 1);
    EXPECT_EQ(component.toFloat(), 0.0);
    EXPECT_TRUE(component.toBool());
}

TEST_F(ComponentTest, ValueIsComputedBetweenTwoLogSteps) {
    Counter counter;
    counter.setNodeId("12");
    record(counter);

    EXPECT_EQ(*counter.getValue().asNumber(), 1.0);
    EXPECT_EQ(*counter.getValue().asNumber(), 2.0);

    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0],
              "[class Counter] - P - M - Component - scripttest.Counter:12 -  -  - beforeget - {m_nodeId => 12}");
    EXPECT_EQ(records[1],
              "[class Counter] - P - M - Component - scripttest.Counter:12 -  -  - afterget - {m_nodeId => 12}");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ComponentTest, LogNameIsTheClassNameWithTheNodeId) {
    Component component;
    EXPECT_EQ(component.getLogName(), "quorvent.scripts.Component");
    component.setNodeId("12");
    EXPECT_EQ(component.getLogName(), "quorvent.scripts.Component:12");
}

TEST_F(ComponentTest, NodeDataListsInputsByTheirText) {
    Counter counter;
    auto input = std::make_shared<Counter>();
    counter.setParameter(0, input);
    counter.setParameter(1, std::make_shared<Action>("Trace"));
    record(counter);

    counter.getValue();
    ASSERT_FALSE(records.empty());
    // The input is evaluated for its text; a plain action is listed by its name.
    EXPECT_EQ(records[0],
              "[class Counter] - P - M - Component - scripttest.Counter -  -  - beforeget - {m_action => Trace, "
              "m_input => 1}");
    EXPECT_EQ(input->computations, 2);
}

TEST_F(ComponentTest, ParametersByIndex) {
    Counter counter;
    counter.setParameter(3, "abc");
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class Counter]setParameter() => Invalid index : 3 --- value : abc"));
    EXPECT_THROW(counter.setParameter(0, std::make_shared<Action>("Trace")), std::invalid_argument);
    EXPECT_THROW(counter.setParameter(1, std::make_shared<Counter>()), std::invalid_argument);
    EXPECT_EQ(counter.m_input, nullptr);
}

TEST_F(ComponentTest, FailedLoggingWarnsAndTheValueIsStillAnswered) {
    struct Case {
        const char* what;
        std::optional<bool> answer;
        bool withModule;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"false answer", false, true, "Error when try to log Component \"scripttest.Counter\" : Log callback failed"},
        {"no answer", std::nullopt, true,
         "Error when try to log Component \"scripttest.Counter\" : Log callback failed"},
        {"no module", true, false,
         "Error when try to log Component \"scripttest.Counter\" : no module and project to log under"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        log.clear();
        Counter counter;
        record(counter, test.answer);
        if (!test.withModule) {
            counter.setModuleRef(nullptr);
        }
        EXPECT_EQ(*counter.getValue().asNumber(), 1.0);
        EXPECT_EQ(log.count("warning", test.warning), 2u);
    }
}

TEST_F(ComponentTest, CanLogMeOffSkipsTheCallback) {
    Counter counter;
    record(counter);
    counter.canLogMe = false;
    counter.getValue();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(log.count("info", "Skip logging Component scripttest.Counter"), 2u);
}

} // namespace
