#pragma once

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/scripts/log/SeNodeLogData.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Helpers for the tests of script values and actions.
namespace testsupport::scripts {

// A new T given the values as its parameters 0, 1, 2... in that order.
template <class T, class... Values>
std::shared_ptr<T> made(const Values&... values) {
    auto object = std::make_shared<T>();
    std::int32_t index = 0;
    (object->setParameter(index++, quorvent::scripts::ScriptValue(values)), ...);
    return object;
}

inline std::shared_ptr<quorvent::scripts::functionFloat::FloatValue> numberValue(double value) {
    auto variable = std::make_shared<quorvent::scripts::functionFloat::FloatValue>();
    variable->setValue(value);
    return variable;
}

inline std::shared_ptr<quorvent::scripts::functionString::StringValue> textValue(const std::string& value) {
    auto variable = std::make_shared<quorvent::scripts::functionString::StringValue>();
    variable->setValue(value);
    return variable;
}

inline std::shared_ptr<quorvent::scripts::functionBool::BoolValue> boolValue(bool value) {
    auto variable = std::make_shared<quorvent::scripts::functionBool::BoolValue>();
    variable->setValue(value);
    return variable;
}

inline std::shared_ptr<quorvent::scripts::functionInt::IntValue> intValue(std::int32_t value) {
    auto variable = std::make_shared<quorvent::scripts::functionInt::IntValue>();
    variable->setValue(value);
    return variable;
}

// A truth variable that counts how often it is read.
class CountedTruth : public quorvent::scripts::functionBool::BoolValue {
public:
    explicit CountedTruth(bool value) { setValue(value); }

    mutable int reads = 0;

protected:
    quorvent::scripts::ScriptValue specificGetValue() const override {
        ++reads;
        return BoolValue::specificGetValue();
    }
};

// An action that completes inside its execute, or later when told (`finish`); it counts its runs and
// stops.
class Step : public quorvent::scripts::actions::Action {
public:
    explicit Step(std::string label, bool instant = true) : Action(std::move(label)), m_instant(instant) {}

    void finish() { completed.dispatch(); }
    void stop() override {
        Action::stop();
        ++stops;
    }

    int runs = 0;
    int stops = 0;

protected:
    void executeSpecific() override {
        ++runs;
        if (m_instant) {
            completed.dispatch();
        }
    }

private:
    bool m_instant;
};

// Records the execution-log steps of the actions it is given as "<log name> <step>", in order.
class StepJournal {
public:
    StepJournal() {
        m_project.name = "P";
        m_module.name = "M";
        m_module.projectRef = &m_project;
    }

    void record(quorvent::scripts::actions::Action& action) {
        action.setModuleRef(&m_module);
        action.setLogCallBack([this](const quorvent::scripts::log::SeNodeLogData& data) {
            steps.push_back(*data.nodeName + " " + *data.stepCalled);
            return true;
        });
    }

    std::vector<std::string> steps;

private:
    quorvent::standard::scripts::components::ProjectScript m_project;
    quorvent::standard::scripts::components::ModuleScript m_module;
};

} // namespace testsupport::scripts
