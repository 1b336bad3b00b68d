/*
 * Keeps the latest samples in arrival order and derives minimum, maximum, average and median from
 * them. Each add appends, drops the oldest samples beyond the limit, recomputes when autoUpdate is
 * on, then follows the all-time extremes. With autoUpdate off, the derived figures stay as they
 * were until update is called. The all-time extremes outlive the samples that set them and restart
 * only with clear.
 */
#include "quorvent/tools/math/StatSample.h"

#include "platform/ecma/NumberToString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quorvent::tools::math {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Cut to two decimals toward zero; no 32-bit wrap, so large averages (memory in bytes) stay right.
double twoDecimals(double value) {
    // 12.349 becomes 1234.9, then 1234, then 12.34.
    return std::trunc(value * 100) / 100;
}

} // namespace

StatSample::StatSample(std::int32_t maxQuantity, bool autoUpdate) : autoUpdate(autoUpdate), m_maxQuantity(maxQuantity) {
    clear();
}

void StatSample::updateMedian() {
    // Sorting works on a copy, because the samples must stay in arrival order for the oldest to be
    // dropped first.
    std::vector<double> sorted(m_dataArray.begin(), m_dataArray.end());
    // NaN samples go last: a comparison that is not a strict weak order must never reach the sort.
    const auto numbersEnd = std::partition(sorted.begin(), sorted.end(), [](double s) { return !std::isnan(s); });
    std::sort(sorted.begin(), numbersEnd, [](double a, double b) { return sortFunc(a, b) < 0; });
    const std::size_t count = sorted.size();
    if (count == 0) {
        m_med = notANumber;
    } else if (count % 2 == 1) {
        m_med = sorted[count / 2];
    } else {
        // An even count has no middle sample, so the two around the middle are averaged: 1, 2, 4,
        // 10 gives 3.
        m_med = (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
    }
}

void StatSample::update() {
    // Without samples this NaN runs through all four figures, whereas clear sets them to 0.
    const double first = m_dataArray.empty() ? notANumber : m_dataArray.front();
    m_min = first;
    m_max = first;
    double sum = first;
    for (std::size_t i = 1; i < m_dataArray.size(); ++i) {
        const double sample = m_dataArray[i];
        sum += sample;
        if (sample > m_max) {
            m_max = sample;
        }
        if (sample < m_min) {
            m_min = sample;
        }
    }
    m_avg = sum / static_cast<double>(m_dataArray.size());
    updateMedian();
}

std::string StatSample::toString() const {
    using platform::ecma::numberToString;
    return "avg : " + numberToString(twoDecimals(m_avg)) + " - med : " + numberToString(twoDecimals(m_med)) +
           " - min : " + numberToString(m_min) + " (" + numberToString(m_allTimeMin) +
           ") - max : " + numberToString(m_max) + " (" + numberToString(m_allTimeMax) + ")";
}

// A NaN difference returns 0, as if the two were equal, which is why updateMedian keeps NaN away
// from the sort.
int StatSample::sortFunc(double a, double b) {
    const double difference = a - b;
    if (difference < 0) {
        return -1;
    }
    return difference > 0 ? 1 : 0;
}

void StatSample::setMaxQuantity(std::int32_t maxQuantity) {
    m_maxQuantity = maxQuantity;
    dropOldestBeyond(maxQuantity);
}

const std::deque<double>& StatSample::getSamples() const {
    return m_dataArray;
}

double StatSample::getMin() const {
    return m_min;
}

double StatSample::getMedian() const {
    return m_med;
}

double StatSample::getMax() const {
    return m_max;
}

double StatSample::getAverage() const {
    return m_avg;
}

std::int32_t StatSample::getMaxQuantity() const {
    return m_maxQuantity;
}

double StatSample::getAllTimeMin() const {
    return m_allTimeMin;
}

double StatSample::getAllTimeMax() const {
    return m_allTimeMax;
}

void StatSample::clear() {
    m_dataArray.clear();
    m_min = 0;
    m_max = 0;
    m_avg = 0;
    m_med = 0;
    m_allTimeMin = 0;
    m_allTimeMax = 0;
    m_hasFirstSample = false;
}

void StatSample::add(double sample) {
    m_dataArray.push_back(sample);
    dropOldestBeyond(m_maxQuantity);
    if (autoUpdate) {
        update();
    }
    // This uses the sample itself, not the stored ones, so it counts even when the limit has
    // already dropped it.
    followAllTimeExtremes(sample);
}

void StatSample::dropOldestBeyond(std::int32_t quantity) {
    // The size is cast to a signed type so that a negative quantity compares as negative and
    // empties the queue; the empty test then ends the loop before a pop on nothing.
    while (!m_dataArray.empty() && static_cast<std::int64_t>(m_dataArray.size()) > quantity) {
        m_dataArray.pop_front();
    }
}

void StatSample::followAllTimeExtremes(double sample) {
    // The first sample must set both extremes, or the 0 left by clear would remain the minimum of
    // purely positive samples. Afterwards one sample can pass at most one of them.
    if (!m_hasFirstSample) {
        m_allTimeMin = sample;
        m_allTimeMax = sample;
        m_hasFirstSample = true;
    } else if (sample < m_allTimeMin) {
        m_allTimeMin = sample;
    } else if (sample > m_allTimeMax) {
        m_allTimeMax = sample;
    }
}

} // namespace quorvent::tools::math
