/*
 * Checks that a SoundTransform keeps volume within 0 to 1 and pan within -1 to 1, whether the
 * values come through the constructor or the setters.
 */
#include "platform/media/SoundTransform.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace platform::media {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One given number serves as both volume and pan, whose ranges differ: -0.5 gives volume 0 but
// stays -0.5 as pan.
struct Clamping {
    double given;
    double volume;
    double pan;
};

void PrintTo(const Clamping& row, std::ostream* out) {
    *out << "given " << row.given;
}

class SoundTransformClamping : public ::testing::TestWithParam<Clamping> {};

TEST_P(SoundTransformClamping, KeepsValuesInRangeWhenMadeAndWhenSet) {
    const Clamping& row = GetParam();
    SoundTransform made(row.given, row.given);
    EXPECT_EQ(made.volume(), row.volume);
    EXPECT_EQ(made.pan(), row.pan);

    SoundTransform set;
    set.setVolume(row.given);
    set.setPan(row.given);
    EXPECT_EQ(set, made);
}

// NaN compares false with either bound, so a plain clamp could let it through; both values must
// become 0.
INSTANTIATE_TEST_SUITE_P(Values, SoundTransformClamping,
                         ::testing::Values(Clamping{0.25, 0.25, 0.25}, Clamping{1.4, 1, 1}, Clamping{-0.5, 0, -0.5},
                                           Clamping{-2, 0, -1}, Clamping{3, 1, 1}, Clamping{nan, 0, 0},
                                           Clamping{std::numeric_limits<double>::infinity(), 1, 1}));

} // namespace
} // namespace platform::media
