/*
 * Checks points written as two numbers around a semicolon: how they are parsed, shared, translated
 * and read from the configuration. PointValue keeps one point object and updates it in place, so
 * points handed out earlier follow later changes, whereas PointTranslate builds a new point on
 * each read. Text that does not split into two parts is logged and leaves the previous state,
 * which is null for a new value.
 */
#include "quorvent/scripts/functionPoint/PointValue.h"
#include "quorvent/scripts/functionPoint/functions/GetPointGameParameter.h"
#include "quorvent/scripts/functionPoint/functions/PointTranslate.h"
#include "quorvent/scripts/functionString/StringValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RecordingLog.h"
#include "support/ScriptFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvent::scripts::functionPoint {
namespace {

using namespace functions;
using testsupport::scripts::made;

TEST(PointValueTest, ReadsTwoNumbersAroundTheSemicolon) {
    testsupport::RecordingLog log;
    // The split decides whether a text is accepted, not the numbers: a;b has two parts and quietly
    // becomes two NaN coordinates. Each part is read leniently, so .5px gives 0.5 and -1e3 gives
    // -1000.
    const struct {
        const char* text;
        const char* point;
    } cases[] = {{"3;4.5", "(3,4.5)"}, {" 1; 2", "(1,2)"}, {"a;b", "(NaN,NaN)"}, {"-1e3;.5px", "(-1000,0.5)"}};
    for (const auto& c : cases) {
        const auto value = made<PointValue>(c.text);
        EXPECT_EQ(value->toString(), c.point);
        EXPECT_EQ(value->getValue().toText(), c.point);
        EXPECT_FALSE(value->toBool());
        EXPECT_EQ(value->toInt(), 0);
        EXPECT_EQ(value->toFloat(), 0.0);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(PointValueTest, NotExactlyTwoPartsIsAParameterErrorAndKeepsThePoint) {
    testsupport::RecordingLog log;
    EXPECT_TRUE(made<PointValue>("1;2;3")->getValue().isNull());
    const auto value = made<PointValue>("5;6");
    // A comma does not separate the coordinates, so 3,4 counts as one part and the point stays at
    // (5,6).
    value->setParameter(0, "3,4");
    EXPECT_EQ(value->toString(), "(5,6)");
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class PointValue]setParameter() => Invalid index : 0 --- value : 3,4"));
    EXPECT_TRUE(log.contains(
        "error", "ERROR in component type : [class PointValue]setParameter() => Invalid index : 0 --- value : 1;2;3"));
    // Wrong text is only logged, but a parameter that is not text at all throws.
    EXPECT_THROW(value->setParameter(0, 5), std::invalid_argument);
    EXPECT_EQ(PointValue().toString(), "null");
}

TEST(PointValueTest, APointReadEarlierSeesLaterChanges) {
    const auto value = made<PointValue>("1;2");
    // This handle is taken before both changes and must follow each of them, so setValue and
    // setParameter have to write into the existing point instead of replacing it.
    const auto earlier = value->getValue().asPoint();
    tools::math::Point given(7, 8);
    value->setValue(given);
    EXPECT_EQ(earlier->toString(), "(7,8)");
    value->setParameter(0, "9;10");
    EXPECT_EQ(earlier->toString(), "(9,10)");
    // The given point is copied, not kept.
    given.set(0, 0);
    EXPECT_EQ(value->toString(), "(9,10)");
    EXPECT_EQ(value->getValue().asPoint(), earlier);
}

TEST(PointTranslateTest, MovesACopy) {
    const auto point = made<PointValue>("1;2");
    const auto moved = made<PointTranslate>(point, made<PointValue>("10;20"));
    EXPECT_EQ(moved->toString(), "(11,22)");
    EXPECT_EQ(point->toString(), "(1,2)");
    // Two reads give two distinct objects, so changing one result reaches neither the other nor
    // the source point.
    EXPECT_NE(moved->getValue().asPoint(), moved->getValue().asPoint());
    // An unset offset makes the whole translation null; it does not count as (0,0).
    EXPECT_TRUE(made<PointTranslate>(point, std::make_shared<PointValue>())->getValue().isNull());
}

TEST(GetPointGameParameterTest, ReadsXAndYFromTheConfiguration) {
    standard::file::configuration::Parameters::initGlobal();
    // badpos has a value but no semicolon, so it reads as null, the same as a name that is absent.
    standard::file::configuration::Parameters::global()->init("startpos=5;6\nbadpos=56\n");
    const auto read = [](const char* name) {
        return made<GetPointGameParameter>(made<functionString::StringValue>(name))->getValue();
    };
    EXPECT_EQ(read("StartPos").toText(), "(5,6)");
    EXPECT_TRUE(read("badpos").isNull());
    EXPECT_TRUE(read("missing").isNull());
}

} // namespace
} // namespace quorvent::scripts::functionPoint
