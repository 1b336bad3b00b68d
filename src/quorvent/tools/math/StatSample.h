#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace quorvent::tools::math {

// Rolling statistics over the last n samples of a measured quantity (minimum, maximum, average,
// median), plus the all-time extremes since the last clear.
class StatSample {
public:
    explicit StatSample(std::int32_t maxQuantity = 0, bool autoUpdate = true);

    // When true, every add recomputes the window statistics.
    bool autoUpdate;

    void updateMedian();
    void update();
    // "avg : A - med : M - min : m (all-time m) - max : M (all-time M)", average and median cut to two
    // decimals.
    std::string toString() const;
    // Ascending comparison of two samples: -1, 1, or 0 when neither is smaller.
    static int sortFunc(double a, double b);
    // Drops the oldest samples down to n; the statistics stay as they were until the next update.
    void setMaxQuantity(std::int32_t maxQuantity);
    // The window itself, oldest first.
    const std::deque<double>& getSamples() const;
    double getMin() const;
    double getMedian() const;
    double getMax() const;
    double getAverage() const;
    std::int32_t getMaxQuantity() const;
    double getAllTimeMin() const;
    double getAllTimeMax() const;
    void clear();
    void add(double sample);

private:
    void dropOldestBeyond(std::int32_t quantity);
    void followAllTimeExtremes(double sample);

    std::int32_t m_maxQuantity;
    bool m_hasFirstSample = false;
    std::deque<double> m_dataArray;
    double m_min = 0;
    double m_max = 0;
    double m_avg = 0;
    double m_med = 0;
    double m_allTimeMin = 0;
    double m_allTimeMax = 0;
};

} // namespace quorvent::tools::math
