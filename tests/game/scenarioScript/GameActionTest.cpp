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

// Joins the texts of a list into another text.
class Join : public scenarioScript::GameAction<scenarioScript::ArrayOf<StringValue>, StringValue> {
public:
    Join() : GameAction("Join", {"m_texts", "m_out"}) {}

protected:
    void executeSpecific() override {
        if (inputsGiven()) {
            std::string out;
            for (const auto& element : input<0>()->elements) {
                out += element == nullptr ? "-" : element->getValue().toText();
            }
            input<1>()->setValue(out);
        }
        completed.dispatch();
    }
};

std::shared_ptr<StringValue> text(const std::string& value) {
    auto variable = std::make_shared<StringValue>();
    variable->setValue(value);
    return variable;
}

TEST(GameActionTest, InputsAreStoredByIndexAndReadWhenTheActionRuns) {
    const auto word = text("ab");
    const auto times = testsupport::scripts::intValue(1);
    const auto out = text("");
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
    EXPECT_THROW(action.setParameter(1, ScriptValue(text("3"))), std::invalid_argument);
    EXPECT_THROW(action.setParameter(0, ScriptValue("plain text")), std::invalid_argument);
    // Null clears an input.
    action.setParameter(0, ScriptValue(text("a")));
    action.setParameter(0, ScriptValue());
    log.clear();
    action.setParameter(1, ScriptValue(testsupport::scripts::intValue(1)));
    action.setParameter(2, ScriptValue(text("")));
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

TEST(GameActionTest, AnArrayInputKeepsItsElementsInOrderNullsIncluded) {
    const auto a = text("a");
    const auto out = text("");
    auto action = testsupport::scripts::made<Join>(ScriptValue::Array{a, ScriptValue(), text("b")}, out);
    a->setValue("x");
    action->execute();
    EXPECT_EQ(out->getValue().toText(), "x-b");
    EXPECT_THROW(action->setParameter(0, ScriptValue(text("not a list"))), std::invalid_argument);
    EXPECT_THROW(action->setParameter(0, ScriptValue(ScriptValue::Array{testsupport::scripts::intValue(1)})),
                 std::invalid_argument);
    // Null clears it.
    testsupport::RecordingLog log;
    action->setParameter(0, ScriptValue());
    action->execute();
    EXPECT_EQ(log.problems(), "error: Script action \"Join\" has no input m_texts, so it completes without effect\n");
}

} // namespace
