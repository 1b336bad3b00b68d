/*
 * Keeps a vector of graphs in step with the display children and works out positions when a graph
 * is added or removed.
 */
#include "quorvent/gui/stats/StatsContainer.h"

#include "quorvent/gui/stats/StatSampleUI.h"

#include <algorithm>

namespace quorvent::gui::stats {

void StatsContainer::add(const std::shared_ptr<StatSampleUI>& graph) {
    if (graph == nullptr || std::ranges::find(m_statsUI, graph) != m_statsUI.end()) {
        return;
    }
    // After two graphs 60 high, the third goes to 60 + 60 = 120.
    const double y = m_statsUI.empty() ? 0 : m_statsUI.back()->y() + m_statsUI.back()->height();
    m_statsUI.push_back(graph);
    addChild(graph);
    graph->setY(y);
}

void StatsContainer::remove(const StatSampleUI* graph) {
    const auto found = std::ranges::find_if(m_statsUI, [graph](const auto& held) { return held.get() == graph; });
    if (found == m_statsUI.end()) {
        return;
    }
    // Null never gets this far, because add stores no null and the search above then finds
    // nothing.
    const double height = graph->height();
    // Done before the erase, which may release the last owner behind the raw pointer.
    removeChild(graph);
    // The erase returns the position of the graph that followed, so the loop starts with the first
    // one to move up.
    for (auto below = m_statsUI.erase(found); below != m_statsUI.end(); ++below) {
        (*below)->setY((*below)->y() - height);
    }
}

void StatsContainer::removeAll() {
    for (const auto& graph : m_statsUI) {
        removeChild(graph.get());
    }
    m_statsUI.clear();
}

} // namespace quorvent::gui::stats
