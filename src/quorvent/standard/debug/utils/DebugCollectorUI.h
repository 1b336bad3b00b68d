#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/EventListener.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/ui/Fwd.h"
#include "quorvent/gui/stats/Fwd.h"
#include "quorvent/standard/debug/utils/Fwd.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/math/StatSample.h"

#include <memory>

namespace quorvent::standard::debug::utils {

// The statistics of a debug collector as graphs stacked on a container; the user picks the graphs shown
// from a context menu installed on the root layer. Shown graphs are refreshed twice per second of elapsed
// time. The collector must outlive its binding (prepare with null before it goes).
class DebugCollectorUI {
public:
    using ClassKey = tools::container::ClassKey;
    using GraphPtr = std::shared_ptr<gui::stats::StatSampleUI>;
    using ItemPtr = std::shared_ptr<platform::ui::ContextMenuItem>;

    static constexpr double graphHeight = 45;
    static constexpr double renderInterval = 0.5;

    explicit DebugCollectorUI(platform::display::DisplayObjectContainer& container);
    ~DebugCollectorUI();
    DebugCollectorUI(const DebugCollectorUI&) = delete;
    DebugCollectorUI& operator=(const DebugCollectorUI&) = delete;

    void update(double time);
    // Binds to a collector (none: unbound) and installs the menu on the root layer, or on the stage without
    // one. No graph is shown afterwards.
    void prepare(DebugCollector* collector, platform::display::InteractiveObject* rootLayer);

    void showAll(platform::events::Event& event);
    void hideAll(platform::events::Event& event);
    void clickFps(platform::events::Event& event);
    void clickMem(platform::events::Event& event);
    void clickEntities(platform::events::Event& event);
    void clickComp(ClassKey componentClass);

    void showUi(const GraphPtr& graph);
    void hideUi(const GraphPtr& graph);
    void showHideUi(const GraphPtr& graph);
    void forceShowUi(const GraphPtr& graph);
    void forceHideUi(const GraphPtr& graph);
    void setUIVisible(const GraphPtr& graph, bool visible);
    void setFpsVisible(bool visible);
    void setMemVisible(bool visible);
    void renderIfDisplayed(const GraphPtr& graph, double value);

    void componentFollowed(ClassKey componentClass, tools::math::StatSample* stats);
    void componentUnfollowed(ClassKey componentClass, tools::math::StatSample* stats);

    // What the user sees and picks, for whoever drives the interface without a pointer.
    [[nodiscard]] const std::shared_ptr<gui::stats::StatsContainer>& statsContainer() const { return m_statsContainer; }
    [[nodiscard]] const GraphPtr& fpsUi() const { return m_fpsUi; }
    [[nodiscard]] const GraphPtr& memUi() const { return m_memUi; }
    [[nodiscard]] const GraphPtr& entitiesUi() const { return m_entitiesUi; }
    [[nodiscard]] GraphPtr componentUi(ClassKey componentClass) const;

private:
    void createBaseUi();
    void createComponentsUi();
    void createComponent(ClassKey componentClass, const tools::math::StatSample& stats);
    void cleanUi();
    void stopListening();
    void resetContextMenu();
    [[nodiscard]] bool shown(const GraphPtr& graph) const;
    [[nodiscard]] GraphPtr makeGraph(const tools::math::StatSample& stats, std::string title,
                                     std::string units = {}) const;

    std::shared_ptr<gui::stats::StatsContainer> m_statsContainer;
    platform::events::WatchedPtr<platform::display::InteractiveObject> m_rootLayer;
    DebugCollector* m_collector = nullptr;
    GraphPtr m_fpsUi;
    GraphPtr m_memUi;
    GraphPtr m_entitiesUi;
    tools::container::ClassMap<GraphPtr> m_compUis;
    tools::container::ClassMap<ItemPtr> m_compCtxItems;
    tools::container::ClassMap<platform::events::EventListener> m_compCtxCallbacks;
    ItemPtr m_showAllCtxItem;
    ItemPtr m_hideAllCtxItem;
    ItemPtr m_fpsCtxItem;
    ItemPtr m_memCtxItem;
    ItemPtr m_entitiesCtxItem;
    ItemPtr m_compTitleCtxItem;
    double m_renderInterval = 0;
};

} // namespace quorvent::standard::debug::utils
