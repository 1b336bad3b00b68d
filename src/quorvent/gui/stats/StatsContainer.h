#pragma once

#include "platform/display/Sprite.h"
#include "quorvent/gui/stats/Fwd.h"

#include <memory>
#include <vector>

namespace quorvent::gui::stats {

// Graphs stacked top to bottom, each directly under the previous one.
class StatsContainer : public platform::display::Sprite {
public:
    // Appends under the last graph; a graph already here stays where it is.
    void add(const std::shared_ptr<StatSampleUI>& graph);
    // Takes the graph out and moves the ones below it up by its height.
    void remove(const StatSampleUI* graph);
    // Takes every graph out; their positions stay as they were.
    void removeAll();

    // Top first.
    [[nodiscard]] const std::vector<std::shared_ptr<StatSampleUI>>& graphs() const { return m_statsUI; }

private:
    std::vector<std::shared_ptr<StatSampleUI>> m_statsUI;
};

} // namespace quorvent::gui::stats
