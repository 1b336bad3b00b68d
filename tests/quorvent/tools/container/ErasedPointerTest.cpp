/*
 * Checks a pointer wrapper that forgets its static type but can still be asked for a compatible
 * one. The class fixtures cover two bases at different addresses, a private base, and a base
 * inherited twice. The tests ask for each by type and expect either a correctly adjusted pointer
 * or null.
 */
#include "quorvent/tools/container/ErasedPointer.h"

#include <gtest/gtest.h>

namespace {

struct Left {
    virtual ~Left() = default;
    int left = 1;
};
struct Right {
    virtual ~Right() = default;
    int right = 2;
};
struct Both : Left, Right {};
struct Hidden : private Left {};
struct LeftOne : Left {};
struct LeftTwo : Left {};
// This contains two separate Left parts, so converting to Left is ambiguous, while LeftOne and
// LeftTwo are each unique.
struct Twice : LeftOne, LeftTwo {};
struct Unrelated {};

} // namespace

namespace quorvent::tools::container {
namespace {

TEST(ErasedPointerTest, ConvertsToEveryPublicBaseWithTheAddressAdjusted) {
    Both both;
    ErasedPointer pointer(&both);
    EXPECT_EQ(pointer.as<Both>(), &both);
    EXPECT_EQ(pointer.as<Left>(), static_cast<Left*>(&both));
    EXPECT_EQ(pointer.as<Right>(), static_cast<Right*>(&both));
    // Right lies behind Left inside Both, so handing back the stored address unchanged would read
    // the wrong part of the object.
    EXPECT_NE(static_cast<void*>(pointer.as<Right>()), static_cast<void*>(&both));
    EXPECT_EQ(pointer.as<Right>()->right, 2);
}

TEST(ErasedPointerTest, RefusesClassesThatAreNotUsableBases) {
    Both both;
    Hidden hidden;
    Twice twice;
    EXPECT_FALSE(ErasedPointer(&both).is<Unrelated>());
    EXPECT_EQ(ErasedPointer(&both).as<Unrelated>(), nullptr);
    EXPECT_FALSE(ErasedPointer(&hidden).is<Left>());
    EXPECT_FALSE(ErasedPointer(&twice).is<Left>());
    EXPECT_TRUE(ErasedPointer(&twice).is<LeftTwo>());
    // A base is never taken for its derived class.
    Left& left = both;
    // The wrapper goes by the type of the pointer it was given, here Left*, even though the object
    // really is a Both.
    EXPECT_FALSE(ErasedPointer(&left).is<Both>());
}

TEST(ErasedPointerTest, KeepsConstnessAndAnswersForNullPointersByType) {
    const Both both;
    // Const may be kept but not dropped, as in an ordinary pointer conversion.
    EXPECT_TRUE(ErasedPointer(&both).is<const Left>());
    EXPECT_FALSE(ErasedPointer(&both).is<Left>());

    Both* none = nullptr;
    // The type alone decides this answer, so a true result does not promise a pointer that can be
    // dereferenced.
    EXPECT_TRUE(ErasedPointer(none).is<Right>());
    EXPECT_EQ(ErasedPointer(none).as<Right>(), nullptr);
}

} // namespace
} // namespace quorvent::tools::container
