/*
 * Checks a map keyed by class: storing, replacing, removing, iterating and writing it out as text.
 * Two component classes that differ only in namespace act as keys throughout, so mixing them up
 * would fail nearly every test. The last test adds many more classes to show that a stored value
 * keeps its address.
 */
#include "quorvent/tools/container/ClassMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace fixtures::alpha {
// Only this Component has a toString method; its namesake in beta has none and so takes the
// fallback text.
struct Component {
    std::string toString() const { return "alpha component"; }
};
} // namespace fixtures::alpha

namespace fixtures::beta {
struct Component {};
} // namespace fixtures::beta

namespace fixtures {
// Each N makes a distinct class, a cheap way to get many different keys.
template <int N>
struct Tag {};
} // namespace fixtures

namespace quorvent::tools::container {
namespace {

const ClassKey alphaKey = classKey<fixtures::alpha::Component>();
const ClassKey betaKey = classKey<fixtures::beta::Component>();

TEST(ClassMapTest, SetReplacesAndRemoveAnswersWhetherThereWasAnEntry) {
    ClassMap<std::string> map;
    EXPECT_EQ(map.get(alphaKey), nullptr);
    EXPECT_FALSE(map.exists(alphaKey));

    map.set(alphaKey, "first");
    map.set(alphaKey, "second");
    map.set(betaKey, "other");
    // A lookup returns a pointer, null when there is no entry, so this has to stop the test before
    // the next line dereferences it.
    ASSERT_NE(map.get(alphaKey), nullptr);
    EXPECT_EQ(*map.get(alphaKey), "second");
    EXPECT_TRUE(map.exists(alphaKey));
    EXPECT_EQ(map.size(), 2u);

    EXPECT_TRUE(map.remove(alphaKey));
    EXPECT_FALSE(map.remove(alphaKey));
    EXPECT_EQ(map.get(alphaKey), nullptr);
    EXPECT_FALSE(map.exists(alphaKey));
    EXPECT_EQ(*map.get(betaKey), "other");
}

TEST(ClassMapTest, KeysAndEntriesNameEveryStoredClass) {
    ClassMap<int> map;
    map.set(alphaKey, 1);
    map.set(betaKey, 2);

    auto keys = map.keys();
    // The test does not rely on the order of keys(), so it sorts by class name before comparing.
    std::ranges::sort(keys, {}, &ClassKey::name);
    EXPECT_EQ(keys, (std::vector<ClassKey>{alphaKey, betaKey}));

    // The sum shows that iteration reaches both values, 1 + 2 = 3, while the check inside admits
    // no other key.
    int sum = 0;
    for (const auto& [type, value] : map) {
        EXPECT_TRUE(type == alphaKey || type == betaKey);
        sum += value;
    }
    EXPECT_EQ(sum, 3);
}

TEST(ClassMapTest, ToStringListsEntriesByClassName) {
    ClassMap<std::string> map;
    EXPECT_EQ(map.toString(), "{}");
    // Beta is stored first, yet alpha is written first: the text is ordered by class name and not
    // by insertion.
    map.set(betaKey, "b");
    map.set(alphaKey, "a");
    EXPECT_EQ(map.toString(), "{fixtures.alpha.Component => a, fixtures.beta.Component => b}");
}

TEST(ClassMapTest, ToStringWritesEachKindOfValue) {
    ClassMap<std::shared_ptr<fixtures::alpha::Component>> described;
    described.set(alphaKey, std::make_shared<fixtures::alpha::Component>());
    // A null pointer is written as null, although its type has a toString method that could not be
    // called here.
    described.set(betaKey, nullptr);
    EXPECT_EQ(described.toString(), "{fixtures.alpha.Component => alpha component, fixtures.beta.Component => null}");

    ClassMap<std::shared_ptr<fixtures::beta::Component>> plain;
    plain.set(betaKey, std::make_shared<fixtures::beta::Component>());
    EXPECT_EQ(plain.toString(), "{fixtures.beta.Component => [object fixtures.beta.Component]}");

    ClassMap<ClassKey> classes;
    classes.set(alphaKey, betaKey);
    EXPECT_EQ(classes.toString(), "{fixtures.alpha.Component => fixtures.beta.Component}");
}

// The fold expression makes one set call for each N, storing N under the class Tag<N>.
template <int... N>
void storeTags(ClassMap<int>& map, std::integer_sequence<int, N...>) {
    (map.set(classKey<fixtures::Tag<N>>(), N), ...);
}

TEST(ClassMapTest, StoredValuesStayInPlaceWhileOtherClassesAreAdded) {
    ClassMap<int> map;
    // The reference returned by set must stay valid while 64 more classes are stored. Comparing
    // addresses shows that the entry was not moved; comparing only the value would miss a copy.
    int& first = map.set(alphaKey, 7);
    storeTags(map, std::make_integer_sequence<int, 64>());
    EXPECT_EQ(map.get(alphaKey), &first);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(*map.get(classKey<fixtures::Tag<63>>()), 63);
}

} // namespace
} // namespace quorvent::tools::container
