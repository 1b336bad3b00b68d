/*
 * Checks a mapping from enum values to value types, and how it judges whether a given C++ value
 * fits the type behind an enum value. The fixture maps every enum value but one, then the tests
 * pass numbers, booleans, text, objects, smart pointers and null through the same check. Matching
 * is stricter than C++ conversion: for instance, a boolean is not a number. The last tests cover
 * type names, lookup and replacing a mapping.
 */
#include "quorvent/tools/container/EnumTypeMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fixtures {
// The virtual destructor makes this polymorphic, so a Sound seen through an Asset reference still
// carries its runtime class.
struct Asset {
    virtual ~Asset() = default;
};
struct Sound : Asset {};
struct Unrelated {};
} // namespace fixtures

namespace quorvent::tools::container {
namespace {

// The constructor leaves unset without a mapping, so its checks show how an enum value that was
// never added behaves.
enum class Kind { whole, number, flag, asset, text, anything, unset };

// The check has already run when a case is built; the label is what tells a failing row from the
// others.
struct Case {
    const char* what;
    bool actual;
    bool expected;
};

class EnumTypeMappingTest : public ::testing::Test {
protected:
    EnumTypeMappingTest() {
        mapping.add(Kind::whole, ValueType::wholeNumber());
        mapping.add(Kind::number, ValueType::number());
        mapping.add(Kind::flag, ValueType::boolean());
        mapping.add(Kind::asset, ValueType::ofClass<fixtures::Asset>());
        mapping.add(Kind::text, ValueType::ofClass<std::string>());
        mapping.add(Kind::anything, ValueType::anything());
    }

    static void expectCases(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            // EXPECT rather than ASSERT lets the loop go on, so one run reports every failing row.
            EXPECT_EQ(c.actual, c.expected) << c.what;
        }
    }

    EnumTypeMapping<Kind> mapping;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // An empty pointer that still has a class, to test null of a matching type apart from a bare
    // nullptr.
    const std::shared_ptr<fixtures::Asset> noAsset;
};

TEST_F(EnumTypeMappingTest, WholeNumbersAreNumbersWithoutFractionInThe32BitRange) {
    // What counts is the value, not the C++ type: 3.0 fits, but 4000000000 held in a uint32
    // exceeds 2147483647 and fails. The range is uneven, so -2^31 is accepted and 2^31 is one too
    // many. NaN and infinity have to be refused before any conversion to an integer, which would
    // be undefined for them.
    expectCases({
        {"3", mapping.check(Kind::whole, 3), true},
        {"3.0", mapping.check(Kind::whole, 3.0), true},
        {"2.5", mapping.check(Kind::whole, 2.5), false},
        {"-2^31", mapping.check(Kind::whole, -2147483648.0), true},
        {"2^31", mapping.check(Kind::whole, 2147483648.0), false},
        {"2^40 as int64", mapping.check(Kind::whole, std::int64_t{1} << 40), false},
        {"4e9 as uint32", mapping.check(Kind::whole, std::uint32_t{4000000000u}), false},
        {"NaN", mapping.check(Kind::whole, nan), false},
        {"infinity", mapping.check(Kind::whole, infinity), false},
        {"true", mapping.check(Kind::whole, true), false},
        {"text 3", mapping.check(Kind::whole, std::string("3")), false},
    });
}

TEST_F(EnumTypeMappingTest, NumbersAreAnyNumericValueButNotBooleansOrText) {
    // NaN passes here but not as a whole number, since any floating-point value counts. No text is
    // parsed, so "3" stays text.
    expectCases({
        {"3", mapping.check(Kind::number, 3), true},
        {"2.5", mapping.check(Kind::number, 2.5), true},
        {"NaN", mapping.check(Kind::number, nan), true},
        {"text 3", mapping.check(Kind::number, std::string("3")), false},
        {"true", mapping.check(Kind::number, true), false},
        {"none", mapping.check(Kind::number, nullptr), false},
    });
}

TEST_F(EnumTypeMappingTest, BooleansAreOnlyBooleans) {
    // C++ would convert 1 and null to a boolean, but the check takes neither.
    expectCases({
        {"true", mapping.check(Kind::flag, true), true},
        {"false", mapping.check(Kind::flag, false), true},
        {"1", mapping.check(Kind::flag, 1), false},
        {"none", mapping.check(Kind::flag, nullptr), false},
    });
}

TEST_F(EnumTypeMappingTest, ClassesTakeTheirInstancesAndSubclassesButNotNone) {
    fixtures::Sound sound;
    const fixtures::Asset& soundAsAsset = sound;
    // The same Sound is accepted as an object, through a base reference, by raw pointer and by
    // shared pointer. A null is refused even when its pointer type matches, so a passed check
    // means that there is an instance.
    expectCases({
        {"shared subclass", mapping.check(Kind::asset, std::make_shared<fixtures::Sound>()), true},
        {"object", mapping.check(Kind::asset, sound), true},
        {"base reference to subclass", mapping.check(Kind::asset, soundAsAsset), true},
        {"raw pointer", mapping.check(Kind::asset, &sound), true},
        {"null shared", mapping.check(Kind::asset, noAsset), false},
        {"nullptr", mapping.check(Kind::asset, nullptr), false},
        {"unrelated", mapping.check(Kind::asset, fixtures::Unrelated()), false},
        {"number", mapping.check(Kind::asset, 3), false},
        {"string", mapping.check(Kind::text, std::string("3")), true},
        {"number as text", mapping.check(Kind::text, 3), false},
    });
}

TEST_F(EnumTypeMappingTest, TheUniversalClassTakesEverythingAndUnsetTakesOnlyNone) {
    // The two extremes: anything accepts null as well as values, while unset accepts only null,
    // whether bare or an empty shared pointer. Values that are merely false or empty, such as 0,
    // false and "", are still values and fail.
    expectCases({
        {"anything: none", mapping.check(Kind::anything, nullptr), true},
        {"anything: null shared", mapping.check(Kind::anything, noAsset), true},
        {"anything: number", mapping.check(Kind::anything, 3), true},
        {"anything: object", mapping.check(Kind::anything, fixtures::Unrelated()), true},
        {"unset: none", mapping.check(Kind::unset, nullptr), true},
        {"unset: null shared", mapping.check(Kind::unset, noAsset), true},
        {"unset: 0", mapping.check(Kind::unset, 0), false},
        {"unset: false", mapping.check(Kind::unset, false), false},
        {"unset: empty text", mapping.check(Kind::unset, std::string()), false},
    });
}

TEST_F(EnumTypeMappingTest, TypesAreNamedAndLookedUp) {
    // The built-in kinds have fixed names, while a class uses its dotted, fully qualified name.
    EXPECT_EQ(mapping.getTypeString(Kind::whole), "Int");
    EXPECT_EQ(mapping.getTypeString(Kind::number), "Float");
    EXPECT_EQ(mapping.getTypeString(Kind::flag), "Bool");
    EXPECT_EQ(mapping.getTypeString(Kind::asset), "fixtures.Asset");
    EXPECT_EQ(mapping.getTypeString(Kind::anything), "Object");
    EXPECT_EQ(mapping.getTypeString(Kind::unset), "Void");

    // An enum value without a mapping gives an empty optional here, although its type string above
    // is "Void".
    EXPECT_FALSE(mapping.getType(Kind::unset).has_value());
    // The optional is dereferenced on the next line, so an empty one must end the test here.
    ASSERT_TRUE(mapping.getType(Kind::asset).has_value());
    EXPECT_EQ(mapping.getType(Kind::asset)->kind(), ValueType::Kind::Class);
}

TEST_F(EnumTypeMappingTest, AddingAgainReplacesTheType) {
    // The old type is gone, not kept as an alternative: true now passes and 3, which used to, does
    // not.
    mapping.add(Kind::whole, ValueType::boolean());
    EXPECT_TRUE(mapping.check(Kind::whole, true));
    EXPECT_FALSE(mapping.check(Kind::whole, 3));
    EXPECT_EQ(mapping.getTypeString(Kind::whole), "Bool");
}

} // namespace
} // namespace quorvent::tools::container
