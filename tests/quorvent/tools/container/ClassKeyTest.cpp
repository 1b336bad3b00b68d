/*
 * Checks a key that identifies a C++ class, made from a type, from a type_info or from an object.
 * The fixtures supply the difficult cases: two classes with the same simple name, a template, and
 * one family with virtual functions next to one without. Equality, hash and the readable name are
 * compared across these.
 */
#include "quorvent/tools/container/ClassKey.h"

#include <gtest/gtest.h>

#include <string>

namespace fixtures::alpha {
struct Thing {};
} // namespace fixtures::alpha

namespace fixtures::beta {
struct Thing {};
} // namespace fixtures::beta

namespace fixtures {
template <class T>
struct Box {};
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};
// Without a virtual function, typeid on a reference gives the declared class, so PlainChild seen
// as Plain cannot be recognised.
struct Plain {};
struct PlainChild : Plain {};
} // namespace fixtures

namespace quorvent::tools::container {
namespace {

TEST(ClassKeyTest, NamesAreFullyQualifiedAndDotted) {
    // Names use dots instead of double colons, also inside template arguments, while built-in
    // types keep their plain name.
    EXPECT_EQ(classKey<ClassKey>().name(), "quorvent.tools.container.ClassKey");
    EXPECT_EQ(classKey<fixtures::alpha::Thing>().name(), "fixtures.alpha.Thing");
    EXPECT_EQ(classKey<fixtures::Box<fixtures::beta::Thing>>().name(), "fixtures.Box<fixtures.beta.Thing>");
    EXPECT_EQ(classKey<int>().name(), "int");
}

TEST(ClassKeyTest, SameSimpleNameInDifferentNamespacesAreDifferentClasses) {
    EXPECT_NE(classKey<fixtures::alpha::Thing>(), classKey<fixtures::beta::Thing>());
    EXPECT_EQ(classKey<fixtures::alpha::Thing>(), ClassKey(typeid(fixtures::alpha::Thing)));
    // Equal keys must hash alike however they were made, or a hashed container would miss the
    // entry.
    EXPECT_EQ(classKey<fixtures::alpha::Thing>().hash(), ClassKey(typeid(fixtures::alpha::Thing)).hash());
}

TEST(ClassKeyTest, ObjectKeyIsTheRuntimeClassOfPolymorphicObjects) {
    fixtures::Circle circle;
    const fixtures::Shape& shape = circle;
    EXPECT_EQ(classKeyOf(shape), classKey<fixtures::Circle>());
    EXPECT_EQ(classKeyOf(shape).name(), "fixtures.Circle");

    fixtures::PlainChild child;
    const fixtures::Plain& plain = child;
    EXPECT_EQ(classKeyOf(plain), classKey<fixtures::Plain>());
}

} // namespace
} // namespace quorvent::tools::container
