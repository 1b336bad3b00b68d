#include "game/scenarioScript/GameAction.h"

#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using testsupport::scripts::textValue;

using quorvent::scripts::ScriptValue;
using quorvent::scripts::functionInt::IntValue;
using quorvent::scripts::functionString::StringValue;

// Copies a text into another as many times as a count says, reading both when it runs.
class Repeat : public scenarioScript::GameAction<StringValue, IntValue, StringValue> {
public:
    Repeat() : GameAction("Repeat", {"m_text", "m_times", "m_out"}) {}

protected:
    void executeSpecific() override {
        if (inputsGiven()) {
            std::string out;
            for (std::int32_t time = 0; time < input<1>()->toInt(); ++time) {
                out += input<0>()->getValue().toText();
            }
            input<2>()->setValue(out);
        }
        completed.dispatch();
    }
};

// Joins a list of texts into another, an empty element counting as "-".
class Join : public scenarioScript::GameAction<scenarioScript::ArrayOf<StringValue>, StringValue> {
public:
    Join() : GameAction("Join", {"m_parts", "m_out"}) {}

protected:
    void executeSpecific() override {
        if (inputsGiven()) {
            std::string out;
            for (const auto& part : *input<0>()) {
                out += part == nullptr ? "-" : part->getValue().toText();
            }
            input<1>()->setValue(out);
        }
        completed.dispatch();
    }
};

TEST(GameActionTest, InputsAreStoredByIndexAndReadWhenTheActionRuns) {
    const auto word = textValue("ab");
    const auto times = testsupport::scripts::intValue(1);
    const auto out = textValue("");
    auto action = testsupport::scripts::made<Repeat>(word, times, out);
    EXPECT_EQ(action->name, "Repeat");
    word->setValue("xy");
    times->setValue(3);
    bool done = false;
    action->completed.addOnce([&done] { done = true; });
    action->execute();
    EXPECT_TRUE(done);
    EXPECT_EQ(out->getValue().toText(), "xyxyxy");
}

TEST(GameActionTest, OtherIndexesAreParameterErrorsAndOtherClassesTypeErrors) {
    testsupport::RecordingLog log;
    Repeat action;
    action.setParameter(3, ScriptValue("x"));
    action.setParameter(-1, ScriptValue(2));
    EXPECT_TRUE(log.contains("error", "Action Repeat.setParameter() => invalid index \"3\" --- value \"x\"."));
    EXPECT_TRUE(log.contains("error", "Action Repeat.setParameter() => invalid index \"-1\" --- value \"2\"."));
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_THROW(action.setParameter(1, ScriptValue(textValue("3"))), std::invalid_argument);
    EXPECT_THROW(action.setParameter(0, ScriptValue("plain text")), std::invalid_argument);
    // Null clears an input.
    action.setParameter(0, ScriptValue(textValue("a")));
    action.setParameter(0, ScriptValue());
    log.clear();
    action.setParameter(1, ScriptValue(testsupport::scripts::intValue(1)));
    action.setParameter(2, ScriptValue(textValue("")));
    action.execute();
    EXPECT_EQ(log.problems(), "error: Script action \"Repeat\" has no input m_text, so it completes without effect\n");
}

TEST(GameActionTest, EveryMissingInputIsToldAndTheActionStillCompletes) {
    testsupport::RecordingLog log;
    Repeat action;
    action.setParameter(1, ScriptValue(testsupport::scripts::intValue(2)));
    bool done = false;
    action.completed.addOnce([&done] { done = true; });
    action.execute();
    EXPECT_TRUE(done);
    EXPECT_EQ(log.problems(),
              "error: Script action \"Repeat\" has no input m_text, so it completes without effect\n"
              "error: Script action \"Repeat\" has no input m_out, so it completes without effect\n");
}

// An array input keeps its elements, shared and in order, and is read when the action runs.
TEST(GameActionTest, AnArrayInputIsAListOfItsClassOrATypeError) {
    const auto a = textValue("a");
    const auto out = textValue("");
    auto action = testsupport::scripts::made<Join>(
        ScriptValue::Array{ScriptValue(a), ScriptValue(), ScriptValue(textValue("c"))}, out);
    a->setValue("x");
    action->execute();
    EXPECT_EQ(out->getValue().toText(), "x-c");
    EXPECT_THROW(action->setParameter(0, ScriptValue(textValue("not a list"))), std::invalid_argument);
    EXPECT_THROW(
        action->setParameter(0, ScriptValue(ScriptValue::Array{ScriptValue(testsupport::scripts::intValue(1))})),
        std::invalid_argument);
    // Null clears it.
    testsupport::RecordingLog log;
    action->setParameter(0, ScriptValue());
    action->execute();
    EXPECT_EQ(log.problems(), "error: Script action \"Join\" has no input m_parts, so it completes without effect\n");
}

} // namespace
