#include "quorvent/scripts/functionBool/BoolValue.h"
#include "quorvent/scripts/functionBool/operators/And.h"
#include "quorvent/scripts/functionBool/operators/BoolExpression.h"
#include "quorvent/scripts/functionBool/operators/Not.h"
#include "quorvent/scripts/functionBool/operators/Or.h"
#include "quorvent/scripts/functionBool/operators/StringEquals.h"
#include "quorvent/scripts/functionFloat/FloatValue.h"
#include "quorvent/scripts/functionFloat/operators/FloatAdd.h"
#include "quorvent/scripts/functionInt/IntValue.h"
#include "quorvent/scripts/functionInt/functions/ValueToInt.h"
#include "quorvent/scripts/functionInt/operators/IntAdd.h"
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionPoint/functions/GetPointGameParameter.h"
#include "quorvent/scripts/functionPoint/functions/PointTranslate.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/scripts/functionString/functions/GetColumnFromText.h"
#include "quorvent/scripts/functionString/functions/GetStringGameParameter.h"
#include "quorvent/scripts/functionString/functions/StringConcat.h"
#include "quorvent/scripts/functionString/functions/StringSearchAndReplace.h"
#include "quorvent/scripts/functionString/functions/ValueToString.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::scripts {
namespace {

using testsupport::scripts::made;

TEST(MissingInputTest, AFunctionWithoutAnInputLogsItAndGivesItsFamilysNeutralValue) {
    const auto one = made<functionInt::IntValue>("1");
    const auto text = made<functionString::StringValue>("abc");
    const struct {
        std::shared_ptr<Component> function;
        std::string neutral;
        std::vector<std::string> missing;
    } cases[] = {
        {made<functionInt::operators::IntAdd>(one), "0", {"m_value2"}},
        {std::make_shared<functionInt::operators::IntAdd>(), "0", {"m_value1", "m_value2"}},
        {made<functionFloat::operators::FloatAdd>(nullptr, std::make_shared<functionFloat::FloatValue>()),
         "0",
         {"m_value1"}},
        {std::make_shared<functionInt::functions::ValueToInt>(), "0", {"m_value"}},
        {std::make_shared<functionBool::operators::And>(), "false", {"m_condition1"}},
        {made<functionBool::operators::Or>(made<functionBool::BoolValue>("false")), "false", {"m_condition2"}},
        {std::make_shared<functionBool::operators::Not>(), "false", {"m_condition1"}},
        {made<functionBool::operators::StringEquals>(text), "false", {"m_text2"}},
        {std::make_shared<functionBool::operators::BoolExpression>(), "false", {"m_expression"}},
        {made<functionString::functions::StringSearchAndReplace>(text), "", {"m_search"}},
        {std::make_shared<functionString::functions::StringConcat>(), "", {"m_texts"}},
        {std::make_shared<functionString::functions::GetColumnFromText>(), "", {"m_text"}},
        {std::make_shared<functionString::functions::ValueToString>(), "", {"m_value"}},
        {std::make_shared<functionString::functions::GetStringGameParameter>(), "", {"m_paramName"}},
        {made<functionPoint::functions::PointTranslate>(made<functionPoint::PointValue>("1;2")),
         "null",
         {"m_translation"}},
    };
    for (const auto& c : cases) {
        const std::string name = c.function->getClassName();
        SCOPED_TRACE(name);
        testsupport::RecordingLog log;
        EXPECT_EQ(c.function->getValue().toText(), c.neutral);
        ASSERT_EQ(log.entries().size(), c.missing.size());
        for (const std::string& input : c.missing) {
            EXPECT_TRUE(log.contains(
                "error", "Script value \"" + name + "\" has no input " + input + ", so it gives its neutral value"));
        }
    }
}

TEST(MissingInputTest, AValueAskedForWhileItComputesGivesItsFamilysNeutralValueWithOneLine) {
    const auto one = made<functionInt::IntValue>("1");
    const auto concat = std::make_shared<functionString::functions::StringConcat>();
    concat->setParameter(0, ScriptValue::Array{concat, made<functionString::StringValue>("x")});
    const auto first = std::make_shared<functionInt::operators::IntAdd>();
    const auto second = made<functionInt::operators::IntAdd>(first, one);
    first->setParameter(0, second);
    first->setParameter(1, one);
    const auto negation = std::make_shared<functionBool::operators::Not>();
    negation->setParameter(0, negation);
    const struct {
        std::shared_ptr<Component> function;
        std::string value;
    } cases[] = {{concat, "x"}, {first, "2"}, {negation, "true"}};
    for (const auto& c : cases) {
        const std::string name = c.function->getClassName();
        SCOPED_TRACE(name);
        testsupport::RecordingLog log;
        EXPECT_EQ(c.function->getValue().toText(), c.value);
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.contains("error", "Script value \"" + name +
                                              "\" is asked for its value while it computes it, so it gives its "
                                              "neutral value"));
        // Once the ring is left, the value is computed again in full.
        EXPECT_EQ(c.function->getValue().toText(), c.value);
    }
    // The rings would keep themselves alive.
    concat->setParameter(0, ScriptValue());
    first->setParameter(0, ScriptValue());
    negation->setParameter(0, ScriptValue());
}

TEST(MissingInputTest, AConfigurationNameThatIsNullIsLogged) {
    standard::file::configuration::Parameters::initGlobal();
    testsupport::RecordingLog log;
    functionPoint::functions::GetPointGameParameter read(std::make_shared<functionString::StringValue>());
    read.setNodeId("4");
    EXPECT_TRUE(read.getValue().isNull());
    EXPECT_TRUE(log.contains("error",
                             "Script value \"quorvent.scripts.functionPoint.functions.GetPointGameParameter:4\" "
                             "reads no configuration entry: its name is null, so it gives its neutral value"));
}

} // namespace
} // namespace quorvent::scripts
