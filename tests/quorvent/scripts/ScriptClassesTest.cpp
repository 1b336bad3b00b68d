/*
 * Checks that one registerAll call makes a registry able to build the listed script classes from
 * their dotted names, and that a name of one family is refused for the other. Two lists hold the
 * names, one for classes created as Component and one for classes created as Action. A single test
 * walks both lists against the same registry, asks for each name through its own base and then
 * through the other base, and expects an object from the first request and null from the second. A
 * class that is registered but not listed here goes unnoticed.
 */
#include "quorvent/scripts/ScriptClasses.h"

#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/actions/Action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvent::scripts {
namespace {

// Names to be created as Component. They must match the registered names letter for letter,
// spellings such as FloatSubstract and IntSubstract included, since the lookup goes by this text.
const std::vector<std::string> valueClasses = {
    "quorvent.scripts.functionBool.BoolFunction",
    "quorvent.scripts.functionBool.BoolValue",
    "quorvent.scripts.functionBool.functions.GetBoolGameParameter",
    "quorvent.scripts.functionBool.functions.ValueToBool",
    "quorvent.scripts.functionBool.operators.And",
    "quorvent.scripts.functionBool.operators.Or",
    "quorvent.scripts.functionBool.operators.Not",
    "quorvent.scripts.functionBool.operators.BoolEquals",
    "quorvent.scripts.functionBool.operators.BoolExpression",
    "quorvent.scripts.functionBool.operators.FloatEquals",
    "quorvent.scripts.functionBool.operators.FloatInferior",
    "quorvent.scripts.functionBool.operators.FloatSuperior",
    "quorvent.scripts.functionBool.operators.IntEquals",
    "quorvent.scripts.functionBool.operators.IntInferior",
    "quorvent.scripts.functionBool.operators.IntSuperior",
    "quorvent.scripts.functionBool.operators.StringEquals",
    "quorvent.scripts.functionFloat.FloatFunction",
    "quorvent.scripts.functionFloat.FloatValue",
    "quorvent.scripts.functionFloat.functions.GetFloatGameParameter",
    "quorvent.scripts.functionFloat.functions.Randomize",
    "quorvent.scripts.functionFloat.functions.ValueToFloat",
    "quorvent.scripts.functionFloat.operators.FloatAdd",
    "quorvent.scripts.functionFloat.operators.FloatSubstract",
    "quorvent.scripts.functionFloat.operators.FloatMultiply",
    "quorvent.scripts.functionFloat.operators.FloatDivide",
    "quorvent.scripts.functionInt.IntFunction",
    "quorvent.scripts.functionInt.IntValue",
    "quorvent.scripts.functionInt.functions.GetIntGameParameter",
    "quorvent.scripts.functionInt.functions.ValueToInt",
    "quorvent.scripts.functionInt.operators.IntAdd",
    "quorvent.scripts.functionInt.operators.IntSubstract",
    "quorvent.scripts.functionInt.operators.IntMultiply",
    "quorvent.scripts.functionInt.operators.IntDivide",
    "quorvent.scripts.functionInt.operators.IntModulo",
    "quorvent.scripts.functionPoint.PointFunction",
    "quorvent.scripts.functionPoint.PointValue",
    "quorvent.scripts.functionPoint.functions.GetPointGameParameter",
    "quorvent.scripts.functionPoint.functions.PointTranslate",
    "quorvent.scripts.functionString.StringFunction",
    "quorvent.scripts.functionString.StringValue",
    "quorvent.scripts.functionString.functions.GetColumnFromText",
    "quorvent.scripts.functionString.functions.GetStringGameParameter",
    "quorvent.scripts.functionString.functions.StringConcat",
    "quorvent.scripts.functionString.functions.StringSearchAndReplace",
    "quorvent.scripts.functionString.functions.ValueToString",
    "quorvent.scripts.functionText.TextValue",
};

// Names to be created as Action. Containers and standard actions share this list because both are
// requested through the same base.
const std::vector<std::string> actionClasses = {
    "quorvent.scripts.actions.container.ActionReference",
    "quorvent.scripts.actions.container.DoAllNow",
    "quorvent.scripts.actions.container.DoAllSequentially",
    "quorvent.scripts.actions.container.DoLoop",
    "quorvent.scripts.actions.container.DoRandomly",
    "quorvent.scripts.actions.container.DoWhile",
    "quorvent.scripts.actions.container.IfThenElse",
    "quorvent.scripts.actions.standard.Abort",
    "quorvent.scripts.actions.standard.ChangeBoolValue",
    "quorvent.scripts.actions.standard.ChangeFloatValue",
    "quorvent.scripts.actions.standard.ChangeIntValue",
    "quorvent.scripts.actions.standard.ChangePointValue",
    "quorvent.scripts.actions.standard.ChangeStringValue",
    "quorvent.scripts.actions.standard.Empty",
    "quorvent.scripts.actions.standard.Trace",
    "quorvent.scripts.actions.standard.Wait",
};

TEST(ScriptClassesTest, EveryClassIsCreatedByItsDottedNameInItsFamilyOnly) {
    // A registry of its own, filled by registerAll alone, keeps the result independent of what
    // other tests have put into the global one.
    tools::factory::ClassRegistry registry;
    ScriptClasses::registerAll(registry);

    for (const std::string& name : valueClasses) {
        // The checks below are shared by all names of the loop, so the trace is what tells which
        // class failed.
        SCOPED_TRACE(name);
        const auto value = registry.create<Component>(name);
        // Has to be an ASSERT because the next line dereferences the object. It also ends the
        // whole test, so names after the first missing one are not tried in that run.
        ASSERT_NE(value, nullptr);
        // The name must survive the round trip: an object reports the same text it was created
        // from.
        EXPECT_EQ(value->getClassName(), name);
        // The name is known to the registry here, yet asking for it through the wrong base must
        // give null and not an object of another type.
        EXPECT_EQ(registry.create<actions::Action>(name), nullptr);
    }
    for (const std::string& name : actionClasses) {
        SCOPED_TRACE(name);
        const auto action = registry.create<actions::Action>(name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getClassName(), name);
        // The mirror of the check in the first loop, so that the two families are shown to be
        // separate in both directions.
        EXPECT_EQ(registry.create<Component>(name), nullptr);
    }
}

} // namespace
} // namespace quorvent::scripts
