/*
 * Feeds numbers into StatSample and checks the statistics of its sliding window next to the
 * extremes of everything ever added. Adding a sample drops the oldest ones beyond the window and,
 * with automatic updates on, recomputes minimum, maximum, average and median. The all-time
 * extremes follow each add regardless, and only clear resets them. Most tests build their object
 * through fed, so the order of the listed samples is their order of arrival.
 */
#include "quorvent/tools/math/StatSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace quorvent::tools::math {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

StatSample fed(std::int32_t window, const std::vector<double>& samples, bool autoUpdate = true) {
    StatSample sample(window, autoUpdate);
    for (const double s : samples) {
        sample.add(s);
    }
    return sample;
}

TEST(StatSample, StartsEmptyWithZeroStatistics) {
    const StatSample sample(5);
    EXPECT_TRUE(sample.getSamples().empty());
    EXPECT_EQ(sample.getMaxQuantity(), 5);
    for (const double value : {sample.getMin(), sample.getMax(), sample.getAverage(), sample.getMedian(),
                               sample.getAllTimeMin(), sample.getAllTimeMax()}) {
        EXPECT_EQ(value, 0);
    }
}

// The 5 falls out when 4 arrives. The median comes from the sorted window 1, 4, 9.
TEST(StatSample, KeepsOnlyTheLatestSamplesOfTheWindow) {
    const StatSample sample = fed(3, {5, 1, 9, 4});
    EXPECT_EQ(sample.getSamples(), (std::deque<double>{1, 9, 4}));
    EXPECT_EQ(sample.getMin(), 1);
    EXPECT_EQ(sample.getMax(), 9);
    EXPECT_DOUBLE_EQ(sample.getAverage(), 14.0 / 3);
    EXPECT_EQ(sample.getMedian(), 4);
    EXPECT_EQ(sample.getAllTimeMin(), 1);
    EXPECT_EQ(sample.getAllTimeMax(), 9);
}

TEST(StatSample, AllTimeExtremesOutliveTheWindow) {
    const StatSample sample = fed(2, {-7, 3, 20, 4, 5});
    EXPECT_EQ(sample.getMin(), 4);
    EXPECT_EQ(sample.getMax(), 5);
    EXPECT_EQ(sample.getAllTimeMin(), -7);
    EXPECT_EQ(sample.getAllTimeMax(), 20);
}

// The statistics start at 0, so the first sample has to replace them: merely comparing would leave
// the minimum at 0 instead of 6.5.
TEST(StatSample, FirstSampleSetsEveryStatistic) {
    const StatSample sample = fed(4, {6.5});
    EXPECT_EQ(sample.getMin(), 6.5);
    EXPECT_EQ(sample.getMax(), 6.5);
    EXPECT_EQ(sample.getAverage(), 6.5);
    EXPECT_EQ(sample.getMedian(), 6.5);
}

struct MedianCase {
    std::vector<double> samples;
    double median;
};

class StatSampleMedian : public testing::TestWithParam<MedianCase> {};

TEST_P(StatSampleMedian, IsTheMiddleOfTheSortedWindow) {
    const StatSample sample = fed(10, GetParam().samples);
    EXPECT_DOUBLE_EQ(sample.getMedian(), GetParam().median);
}

// An even count averages the two middle values: 1, 2, 3, 4, 50, 100 gives (3 + 4) / 2 = 3.5. The
// window of 10 holds each row whole.
INSTANTIATE_TEST_SUITE_P(Counts, StatSampleMedian,
                         testing::Values(MedianCase{{3}, 3}, MedianCase{{3, 1}, 2}, MedianCase{{9, 1, 5}, 5},
                                         MedianCase{{4, 1, 3, 2}, 2.5}, MedianCase{{10, -2, 7, 7, 0}, 7},
                                         MedianCase{{1, 100, 2, 50, 3, 4}, 3.5}));

TEST(StatSample, MedianSortsACopyAndLeavesArrivalOrder) {
    const StatSample sample = fed(5, {3, 1, 2});
    EXPECT_EQ(sample.getSamples(), (std::deque<double>{3, 1, 2}));
}

// NaN compares false with everything, which breaks the ordering std::sort requires if used as is.
// The all-time extremes skip it for the same reason, while the average, being a sum, turns NaN.
TEST(StatSample, NanSamplesNeitherBreakTheSortNorTheExtremes) {
    const StatSample sample = fed(8, {5, nan, 1, nan, 3, 2, nan});
    EXPECT_EQ(sample.getSamples().size(), 7u);
    EXPECT_EQ(sample.getAllTimeMin(), 1);
    EXPECT_EQ(sample.getAllTimeMax(), 5);
    EXPECT_TRUE(std::isnan(sample.getAverage()));
}

// A window of 0 drops each sample at once, so the statistics are computed over nothing and become
// NaN, unlike the zeros of an object that was never fed.
TEST(StatSample, EmptyWindowGivesNaNStatisticsButFollowsAllTimeExtremes) {
    const StatSample sample = fed(0, {4, 8, 2});
    EXPECT_TRUE(sample.getSamples().empty());
    EXPECT_TRUE(std::isnan(sample.getMin()));
    EXPECT_TRUE(std::isnan(sample.getMax()));
    EXPECT_TRUE(std::isnan(sample.getAverage()));
    EXPECT_TRUE(std::isnan(sample.getMedian()));
    EXPECT_EQ(sample.getAllTimeMin(), 2);
    EXPECT_EQ(sample.getAllTimeMax(), 8);
}

// Samples and all-time extremes are current right away, but the average stays at 0 until update
// computes (2 + 4 + 9) / 3 = 5.
TEST(StatSample, WithoutAutoUpdateStatisticsWaitForUpdate) {
    StatSample sample = fed(3, {2, 4, 9}, false);
    EXPECT_EQ(sample.getSamples().size(), 3u);
    EXPECT_EQ(sample.getAverage(), 0);
    EXPECT_EQ(sample.getAllTimeMax(), 9);
    sample.update();
    EXPECT_EQ(sample.getAverage(), 5);
    EXPECT_EQ(sample.getMedian(), 4);
}

// Shrinking only trims: the average remains 3, from the five old samples, until the next add
// computes (5 + 6) / 2.
TEST(StatSample, ShrinkingTheWindowDropsOldestAndKeepsStatistics) {
    StatSample sample = fed(5, {1, 2, 3, 4, 5});
    sample.setMaxQuantity(2);
    EXPECT_EQ(sample.getSamples(), (std::deque<double>{4, 5}));
    EXPECT_EQ(sample.getAverage(), 3);
    sample.add(6);
    EXPECT_EQ(sample.getSamples(), (std::deque<double>{5, 6}));
    EXPECT_EQ(sample.getAverage(), 5.5);
}

// Trimming has to stop at an empty window. Comparing the size with -1 as an unsigned number would
// drop nothing.
TEST(StatSample, NegativeWindowKeepsNothing) {
    StatSample sample = fed(3, {1, 2});
    sample.setMaxQuantity(-1);
    EXPECT_TRUE(sample.getSamples().empty());
    sample.add(7);
    EXPECT_TRUE(sample.getSamples().empty());
}

// After clear the next sample counts as the first again; otherwise the all-time minimum would stay
// at 0 rather than become 6.
TEST(StatSample, ClearStartsOver) {
    StatSample sample = fed(3, {-4, 10});
    sample.clear();
    EXPECT_TRUE(sample.getSamples().empty());
    EXPECT_EQ(sample.getAverage(), 0);
    EXPECT_EQ(sample.getAllTimeMin(), 0);
    sample.add(6);
    EXPECT_EQ(sample.getAllTimeMin(), 6);
    EXPECT_EQ(sample.getAllTimeMax(), 6);
}

TEST(StatSample, SortFuncIsAnAscendingComparison) {
    EXPECT_EQ(StatSample::sortFunc(1, 2), -1);
    EXPECT_EQ(StatSample::sortFunc(2, 1), 1);
    EXPECT_EQ(StatSample::sortFunc(2, 2), 0);
    // NaN is neither below nor above 2, so it counts as a tie.
    EXPECT_EQ(StatSample::sortFunc(nan, 2), 0);
}

struct SummaryCase {
    std::vector<double> samples;
    const char* text;
};

class StatSampleSummary : public testing::TestWithParam<SummaryCase> {};

// Decimals are cut toward zero, not rounded: 2.3456 gives 2.34, and -1.239 gives -1.23 where
// rounding down would give -1.24. Minimum and maximum keep all their digits, with the all-time
// value in brackets.
TEST_P(StatSampleSummary, CutsAverageAndMedianToTwoDecimals) {
    EXPECT_EQ(fed(4, GetParam().samples).toString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatSampleSummary,
    testing::Values(
        SummaryCase{{2.3456}, "avg : 2.34 - med : 2.34 - min : 2.3456 (2.3456) - max : 2.3456 (2.3456)"},
        SummaryCase{{-1.239, -1.239}, "avg : -1.23 - med : -1.23 - min : -1.239 (-1.239) - max : -1.239 (-1.239)"},
        SummaryCase{{60, 59, 61}, "avg : 60 - med : 60 - min : 59 (59) - max : 61 (61)"},
        SummaryCase{{5e7, 7e7},
                    "avg : 60000000 - med : 60000000 - min : 50000000 (50000000) - max : 70000000 (70000000)"}));

} // namespace
} // namespace quorvent::tools::math
