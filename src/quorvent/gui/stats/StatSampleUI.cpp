/*
 * Lays out a statistics panel once and then repaints its changing parts on demand. The constructor
 * draws the background with its axes, places the curve's shape at the corner of the axes and
 * creates the text fields. Each render then pulls the samples, extremes, average and median from
 * the referenced statistic, redraws the curve and rewrites three of the texts. The background
 * shape doubles as the record of the panel's size: later steps read width and height back from it,
 * so it has to be drawn before they run.
 */
#include "quorvent/gui/stats/StatSampleUI.h"

#include "platform/display/Shape.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberToString.h"
#include "platform/text/TextField.h"
#include "quorvent/gui/stats/GraphDrawing.h"
#include "quorvent/tools/math/StatSample.h"

#include <cmath>
#include <utility>

namespace quorvent::gui::stats {

namespace {

using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;

constexpr double rightMargin = 15;
constexpr double axisGap = 5;
constexpr double textLeft = 90;
constexpr double textRight = 70;

// Two decimals, cut toward zero through a 32-bit integer.
double cutToTwoDecimals(double value) {
    // With 12.349 the product 1234.9 becomes 1234 and the result is 12.34; -1.239 gives -1.23, not
    // -1.24. The cut holds for magnitudes below about 21.4 million, where the hundredfold still
    // fits in 32 bits.
    return platform::ecma::toInt32(value * 100) / 100.0;
}

} // namespace

StatSampleUI::StatSampleUI(const tools::math::StatSample& stats, double width, double height, std::string title,
                           std::string units)
    : m_units(std::move(units)),
      m_stats(stats),
      m_graph(std::make_shared<platform::display::Shape>()),
      m_currentTxtField(std::make_shared<platform::text::TextField>()),
      m_baseTitle(std::move(title)),
      m_background(std::make_shared<platform::display::Shape>()) {
    setupDefaultValues();
    // Children added later are drawn on top, so the background has to come first. The minimum,
    // maximum and title fields follow in createTxtFields and end up above the curve.
    addChild(m_background);
    addChild(m_currentTxtField);
    addChild(m_graph);
    drawBackground(width, height);
    // The shape's origin sits where the two axes meet, so the negative y values of the series rise
    // from the horizontal axis.
    m_graph->setY(height - axisGap);
    m_graph->setX(m_borderWidth);
    createTxtFields();
    m_titleTxtField->setText(m_baseTitle);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void StatSampleUI::setupDefaultValues() {
    lowLineColor = defaultLowLineColor;
    normalLineColor = defaultNormalLineColor;
    highLineColor = defaultHighLineColor;
    lowValueThreshold = m_defaultLowValueThreshold;
    highValueThreshold = m_defaultHighValueThreshold;
}

void StatSampleUI::drawBackground(double width, double height) {
    auto& graphics = m_background->graphics();
    graphics.clear();
    graphics.beginFill(0x000000, 0.7);
    graphics.drawRect(0, 0, width, height);
    graphics.lineStyle(1, 0xFFFFFF, 0.5);
    graphics.moveTo(m_borderWidth, height - axisGap);
    graphics.lineTo(m_borderWidth, axisGap);
    graphics.moveTo(m_borderWidth, height - axisGap);
    graphics.lineTo(width - rightMargin, height - axisGap);
    graphics.endFill();
}

void StatSampleUI::createTxtFields() {
    // Needs the background already drawn. For a height of 60 the minimum lands at y = 45 and the
    // current value at 50 * 0.5 - 5 = 20.
    const double height = m_background->height();
    const TextFormat small("_sans", 9, 0xCCCCCC);
    const TextFormat current("_sans", 12, 0xCCCCCC);
    const TextFormat title("_sans", 12, 0xFFFFFF);
    m_titleTxtField = GraphDrawing::label(TextFieldAutoSize::left, title, textLeft, 0);
    m_minTxtField = GraphDrawing::label(TextFieldAutoSize::right, small, textRight, height - 10 - axisGap);
    m_maxTxtField = GraphDrawing::label(TextFieldAutoSize::right, small, textRight, 2);
    // This field was created and added by the constructor, so it is configured here and not made
    // anew.
    m_currentTxtField->setAutoSize(TextFieldAutoSize::left);
    m_currentTxtField->setDefaultTextFormat(current);
    m_currentTxtField->setX(textLeft);
    m_currentTxtField->setY((height - 10) * 0.5 - axisGap);
    m_currentTxtField->setMouseEnabled(false);
    addChild(m_minTxtField);
    addChild(m_maxTxtField);
    addChild(m_titleTxtField);
}

std::string StatSampleUI::withUnits(double value, bool truncate) const {
    return platform::ecma::numberToString(truncate ? cutToTwoDecimals(value) : value) + m_units;
}

void StatSampleUI::render(double currentValue) {
    const auto& samples = m_stats.getSamples();
    const double min = m_stats.getMin();
    const double max = m_stats.getMax();
    const double quantity = m_stats.getMaxQuantity();
    // A panel 240 wide leaves 240 - 75 - 15 = 150 for the curve; with room for 51 samples the step
    // below is 150 / 50 = 3. While fewer samples are kept, the line starts further right.
    const double drawWidth = m_background->width() - m_borderWidth - rightMargin;
    const double range = max - min;
    // A sample that keeps one value (or none) has no step: its value sits at the right end.
    const double step = quantity > 1 ? drawWidth / (quantity - 1) : 0;
    // A nearly flat series gets the ratio 0.5, which avoids dividing by a range near zero and
    // draws the line at half height. Otherwise a value of 17 between 10 and 20 gives 0.7.
    GraphDrawing::drawSeries(
        m_graph->graphics(), samples, drawWidth, step, m_background->height() - rightMargin,
        [&](double value) { return std::abs(range) < 0.001 ? 0.5 : (value - min) / range; },
        [this](double ratio) {
            // Both comparisons are strict, so a ratio exactly on a threshold takes the normal
            // colour.
            return ratio < lowValueThreshold    ? lowLineColor
                   : ratio > highValueThreshold ? highLineColor
                                                : normalLineColor;
        });
    m_minTxtField->setText("min : " + withUnits(min));
    m_maxTxtField->setText("max : " + withUnits(max));
    // The check for an empty list keeps back() from being called without samples; a current value
    // of 0 is then shown as 0.
    const double current = currentValue == 0 && !samples.empty() ? samples.back() : currentValue;
    m_currentTxtField->setText("current : " + withUnits(current) + " (avg : " + withUnits(m_stats.getAverage(), true) +
                               " - med : " + withUnits(m_stats.getMedian(), true) + ")");
}

} // namespace quorvent::gui::stats
