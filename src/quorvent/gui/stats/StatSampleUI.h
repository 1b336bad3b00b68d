#pragma once

#include "platform/display/Fwd.h"
#include "platform/display/Sprite.h"
#include "platform/text/Fwd.h"
#include "quorvent/tools/math/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::gui::stats {

// One rolling statistic as a line graph on a translucent panel: the title, the minimum and maximum of the
// kept values beside the vertical axis, and a line with the current value, the average and the median.
// The sample belongs to the owner, who keeps it alive as long as the graph.
class StatSampleUI : public platform::display::Sprite {
public:
    static constexpr std::uint32_t defaultHighLineColor = 0xFF3333;
    static constexpr std::uint32_t defaultNormalLineColor = 0xFFEE33;
    static constexpr std::uint32_t defaultLowLineColor = 0x33FF00;
    static constexpr double m_defaultHighValueThreshold = 0.9;
    static constexpr double m_defaultLowValueThreshold = 0.6;
    // The left margin holding the minimum and maximum; the vertical axis stands there.
    static constexpr double m_borderWidth = 75;

    StatSampleUI(const tools::math::StatSample& stats, double width = 0, double height = 0, std::string title = {},
                 std::string units = {});

    // Read at every render: an owner may change them at any time.
    std::uint32_t normalLineColor = defaultNormalLineColor;
    double lowValueThreshold = m_defaultLowValueThreshold;
    std::uint32_t lowLineColor = defaultLowLineColor;
    double highValueThreshold = m_defaultHighValueThreshold;
    std::uint32_t highLineColor = defaultHighLineColor;

    // Redraws the line and rewrites the texts; a current value of 0 shows the newest kept value instead.
    void render(double currentValue);
    // The value as text (cut to two decimals when asked) followed by the units.
    [[nodiscard]] std::string withUnits(double value, bool truncate = false) const;

    [[nodiscard]] const platform::text::TextField& titleField() const { return *m_titleTxtField; }
    [[nodiscard]] const platform::text::TextField& minField() const { return *m_minTxtField; }
    [[nodiscard]] const platform::text::TextField& maxField() const { return *m_maxTxtField; }
    [[nodiscard]] const platform::text::TextField& currentField() const { return *m_currentTxtField; }
    [[nodiscard]] const platform::display::Shape& graph() const { return *m_graph; }

private:
    void setupDefaultValues();
    void drawBackground(double width, double height);
    void createTxtFields();

    std::string m_units;
    std::shared_ptr<platform::text::TextField> m_titleTxtField;
    const tools::math::StatSample& m_stats;
    std::shared_ptr<platform::text::TextField> m_minTxtField;
    std::shared_ptr<platform::text::TextField> m_maxTxtField;
    std::shared_ptr<platform::display::Shape> m_graph;
    std::shared_ptr<platform::text::TextField> m_currentTxtField;
    std::string m_baseTitle;
    std::shared_ptr<platform::display::Shape> m_background;
};

} // namespace quorvent::gui::stats
