/*
 * Checks a holder that pairs a shared datum with an x and a y offset, each readable as the real
 * value, a rounded integer and the difference between the two. A table of cases covers the
 * rounding on both axes; the other tests cover when the remainder counts as significant, and what
 * cloning and deleting do to the datum and the offsets. A plain string stands for the image, as
 * the offsets do not depend on it.
 */
#include "quorvent/tools/assets/WithOffset.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace quorvent::tools::assets {
namespace {

using Image = std::string;

// The remainder is the real value minus the rounded one, so it is negative whenever rounding went
// up.
struct AxisCase {
    double real;
    std::int32_t rounded;
    double diff;
};

std::ostream& operator<<(std::ostream& out, const AxisCase& c) {
    return out << c.real;
}

class WithOffsetAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(WithOffsetAxis, RoundsHalvesUpAndKeepsTheRemainder) {
    const auto& c = GetParam();
    // Y starts with the opposite sign, so for nonzero cases the checks after setOffsetY pass only
    // if the setter refreshed the offset.
    WithOffset<Image> offset(nullptr, c.real, -c.real);
    EXPECT_EQ(offset.getRealOffsetX(), c.real);
    EXPECT_EQ(offset.getOffsetX(), c.rounded);
    EXPECT_DOUBLE_EQ(offset.getDiffX(), c.diff);
    offset.setOffsetY(c.real);
    EXPECT_EQ(offset.getRealOffsetY(), c.real);
    EXPECT_EQ(offset.getOffsetY(), c.rounded);
    EXPECT_DOUBLE_EQ(offset.getDiffY(), c.diff);
}

// Halves go toward positive infinity, not away from zero: 2.5 becomes 3 but -3.5 becomes -3, each
// leaving -0.5.
INSTANTIATE_TEST_SUITE_P(Offsets, WithOffsetAxis,
                         testing::Values(AxisCase{10.4, 10, 10.4 - 10}, AxisCase{-3.5, -3, -0.5},
                                         AxisCase{2.5, 3, -0.5}, AxisCase{-2.6, -3, 0.4}, AxisCase{0, 0, 0},
                                         AxisCase{7, 7, 0}));

TEST(WithOffset, RemainderIsSignificantBeyondAFifth) {
    EXPECT_TRUE(WithOffset<Image>(nullptr, 10.4, -3.5).isRealDiffSignificant());
    EXPECT_FALSE(WithOffset<Image>(nullptr, 10.2, 5).isRealDiffSignificant());
    EXPECT_FALSE(WithOffset<Image>(nullptr, -0.2, 1.8).isRealDiffSignificant());
    EXPECT_TRUE(WithOffset<Image>(nullptr, 0, 0.75).isRealDiffSignificant());
}

TEST(WithOffset, NotANumberRoundsToZero) {
    // Converting NaN to an integer is undefined in C++, so the zero cannot be left to a plain
    // cast.
    const WithOffset<Image> offset(nullptr, std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(offset.getOffsetX(), 0);
}

TEST(WithOffset, CloneSharesTheDatumButNotTheOffsets) {
    const auto image = std::make_shared<Image>("frame");
    const WithOffset<Image> original(image, 1.5, 2.5);
    WithOffset<Image> cloned = original.clone();
    // This compares pointers: both holders refer to the same string, while the offsets are
    // separate copies, as the next change shows.
    EXPECT_EQ(cloned.datas, image);
    cloned.setOffsetX(40);
    EXPECT_EQ(original.getRealOffsetX(), 1.5);
    EXPECT_EQ(cloned.getRealOffsetY(), 2.5);
}

TEST(WithOffset, CloneIntoAnOutputCopiesEverything) {
    const auto image = std::make_shared<Image>("frame");
    const WithOffset<Image> original(image, -1.5, 0.25);
    WithOffset<Image> out(std::make_shared<Image>("other"), 9, 9);
    // This form returns the object passed in, whose earlier datum and offsets are all overwritten.
    EXPECT_EQ(&original.clone(out), &out);
    EXPECT_EQ(out.datas, image);
    EXPECT_EQ(out.getOffsetX(), -1);
    EXPECT_EQ(out.getOffsetY(), 0);
    EXPECT_DOUBLE_EQ(out.getDiffY(), 0.25);
}

TEST(WithOffset, DeletingTheDatumKeepsTheOffsets) {
    WithOffset<Image> offset(std::make_shared<Image>("frame"), 3.25, -4);
    offset.deleteDatas();
    EXPECT_EQ(offset.datas, nullptr);
    EXPECT_EQ(offset.getRealOffsetX(), 3.25);
    EXPECT_EQ(offset.getOffsetY(), -4);
}

} // namespace
} // namespace quorvent::tools::assets
