/*
 * Keeps one graph for each figure of the bound collector and shows or hides it on a menu click.
 * Binding through prepare builds the graphs and menu entries, and the engine meter's signals then
 * add or drop those of single component classes. A graph is visible exactly while it has a parent,
 * so no separate flag is kept. On each refresh, update reads the collector's current values and
 * passes them to the visible graphs only. The three component maps share the same keys and must be
 * changed together.
 */
#include "quorvent/standard/debug/utils/DebugCollectorUI.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/ContextMenuEvent.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/ContextMenuItem.h"
#include "quorvent/gui/stats/StatSampleUI.h"
#include "quorvent/gui/stats/StatsContainer.h"
#include "quorvent/standard/debug/utils/DebugCollector.h"

#include <utility>

namespace quorvent::standard::debug::utils {

namespace {

using platform::events::ContextMenuEvent;
using platform::ui::ContextMenuItem;

constexpr std::uint32_t fpsLowColour = 0xFF3333;
constexpr std::uint32_t fpsHighColour = 0x33FF00;

std::shared_ptr<ContextMenuItem> item(std::string caption, bool separatorBefore = false, bool enabled = true) {
    return std::make_shared<ContextMenuItem>(std::move(caption), separatorBefore, enabled, true);
}

} // namespace

DebugCollectorUI::DebugCollectorUI(platform::display::DisplayObjectContainer& container)
    : m_statsContainer(std::make_shared<gui::stats::StatsContainer>()),
      m_showAllCtxItem(item("Show all stats")),
      m_hideAllCtxItem(item("Hide all stats")),
      m_fpsCtxItem(item("Show/Hide FPS stats", true)),
      m_memCtxItem(item("Show/Hide Memory stats")),
      m_entitiesCtxItem(item("Show/Hide Entities stats")),
      m_compTitleCtxItem(item("Show/Hide Components stats :", true, false)) {
    // Keeps the graphs from taking mouse input, so that they don't get in the way of what lies
    // beneath them.
    m_statsContainer->setMouseEnabled(false);
    m_statsContainer->setMouseChildren(false);
    container.addChild(m_statsContainer);
    // The fixed entries live as long as this object and are reused in every menu, so their
    // listeners are attached once, here.
    const auto select = ContextMenuEvent::MENU_ITEM_SELECT;
    m_showAllCtxItem->addEventListener(select, {this, &DebugCollectorUI::showAll});
    m_hideAllCtxItem->addEventListener(select, {this, &DebugCollectorUI::hideAll});
    m_fpsCtxItem->addEventListener(select, {this, &DebugCollectorUI::clickFps});
    m_memCtxItem->addEventListener(select, {this, &DebugCollectorUI::clickMem});
    m_entitiesCtxItem->addEventListener(select, {this, &DebugCollectorUI::clickEntities});
}

// The collector's signals hold a raw pointer to this object, so it has to unsubscribe before it
// goes. A collector still bound at this point must therefore be alive.
DebugCollectorUI::~DebugCollectorUI() {
    stopListening();
}

void DebugCollectorUI::stopListening() {
    if (m_collector != nullptr) {
        m_collector->engine.componentFollowed.remove(this, &DebugCollectorUI::componentFollowed);
        m_collector->engine.componentUnfollowed.remove(this, &DebugCollectorUI::componentUnfollowed);
    }
}

// The order matters: stopListening works on the old collector, so it has to run before m_collector
// is replaced. Binding the same collector again is fine, since its old subscription is removed
// before the new one is added. With null, the menu is still installed, but its entries are
// disabled.
void DebugCollectorUI::prepare(DebugCollector* collector, platform::display::InteractiveObject* rootLayer) {
    m_rootLayer = platform::events::WatchedPtr<platform::display::InteractiveObject>(rootLayer);
    cleanUi();
    stopListening();
    m_collector = collector;
    if (m_collector == nullptr) {
        resetContextMenu();
        return;
    }
    m_collector->engine.componentFollowed.add(this, &DebugCollectorUI::componentFollowed);
    m_collector->engine.componentUnfollowed.add(this, &DebugCollectorUI::componentUnfollowed);
    createBaseUi();
    // Classes followed before the binding sent their signal too early to be heard, so they are
    // picked up from the collector's map.
    createComponentsUi();
    resetContextMenu();
}

DebugCollectorUI::GraphPtr DebugCollectorUI::makeGraph(const tools::math::StatSample& stats, std::string title,
                                                       std::string units) const {
    // The stage width is read once, when the graph is made; without a stage the graph gets a width
    // of 0.
    const auto* stage = platform::display::Stage::current();
    const double width = stage == nullptr ? 0 : stage->stageWidth();
    return std::make_shared<gui::stats::StatSampleUI>(stats, width, graphHeight, std::move(title), std::move(units));
}

void DebugCollectorUI::createBaseUi() {
    m_fpsUi = makeGraph(m_collector->fps.stats(), "FPS", "fps");
    m_fpsUi->lowLineColor = fpsLowColour;
    m_fpsUi->highLineColor = fpsHighColour;
    m_memUi = makeGraph(m_collector->memory.stats, "Memory", "Mb");
    m_entitiesUi = makeGraph(m_collector->engine.entityStats, "Entities in engine");
}

void DebugCollectorUI::createComponentsUi() {
    for (const auto& [componentClass, stats] : m_collector->engine.componentsStats) {
        createComponent(componentClass, *stats);
    }
}

// Makes the menu entry, its listener and the graph of one class. The graph stays hidden until the
// user picks it.
void DebugCollectorUI::createComponent(ClassKey componentClass, const tools::math::StatSample& stats) {
    const std::string& name = componentClass.name();
    auto entry = item(name);
    // The listener captures the class by value and finds the graph at click time, so it holds no
    // pointer into the maps. It is also stored, because removing it from the entry later needs the
    // same listener.
    platform::events::EventListener listener(
        [this, componentClass](platform::events::Event&) { clickComp(componentClass); });
    entry->addEventListener(ContextMenuEvent::MENU_ITEM_SELECT, listener);
    m_compCtxItems.set(componentClass, std::move(entry));
    m_compCtxCallbacks.set(componentClass, std::move(listener));
    m_compUis.set(componentClass, makeGraph(stats, name + " in engine"));
}

void DebugCollectorUI::cleanUi() {
    m_statsContainer->removeAll();
    m_fpsUi.reset();
    m_memUi.reset();
    m_entitiesUi.reset();
    m_compUis.clear();
    m_compCtxItems.clear();
    m_compCtxCallbacks.clear();
}

// Builds a fresh menu each time instead of editing the installed one, so it has to be called after
// any change to the component entries or to the binding.
void DebugCollectorUI::resetContextMenu() {
    auto menu = std::make_shared<platform::ui::ContextMenu>();
    menu->hideBuiltInItems();
    menu->customItems = {m_showAllCtxItem, m_hideAllCtxItem, m_fpsCtxItem, m_memCtxItem, m_entitiesCtxItem};
    for (const auto& entry : menu->customItems) {
        entry->enabled = m_collector != nullptr;
    }
    // The title is a disabled entry that heads the component list, so it is left out when no class
    // is followed.
    if (m_collector != nullptr && m_compCtxItems.size() > 0) {
        menu->customItems.push_back(m_compTitleCtxItem);
        for (const auto& [componentClass, entry] : m_compCtxItems) {
            menu->customItems.push_back(entry);
        }
    }
    // The root layer is watched, not owned; when there is none, the menu goes to the stage, and
    // without a stage it is dropped.
    platform::display::InteractiveObject* target = m_rootLayer.get();
    if (target == nullptr) {
        target = platform::display::Stage::current();
    }
    if (target != nullptr) {
        target->setContextMenu(std::move(menu));
    }
}

bool DebugCollectorUI::shown(const GraphPtr& graph) const {
    return graph != nullptr && graph->parent() != nullptr;
}

void DebugCollectorUI::showUi(const GraphPtr& graph) {
    if (graph == nullptr) {
        return;
    }
    m_statsContainer->add(graph);
    // Draws the graph at once with the value 0, instead of leaving it undrawn until the next
    // refresh up to half a second later.
    graph->render(0);
}

void DebugCollectorUI::hideUi(const GraphPtr& graph) {
    if (graph != nullptr) {
        m_statsContainer->remove(graph.get());
    }
}

void DebugCollectorUI::showHideUi(const GraphPtr& graph) {
    setUIVisible(graph, !shown(graph));
}

// Does nothing for a graph already shown, so it is neither added a second time nor redrawn with 0.
void DebugCollectorUI::forceShowUi(const GraphPtr& graph) {
    if (graph != nullptr && !shown(graph)) {
        showUi(graph);
    }
}

void DebugCollectorUI::forceHideUi(const GraphPtr& graph) {
    if (shown(graph)) {
        hideUi(graph);
    }
}

void DebugCollectorUI::setUIVisible(const GraphPtr& graph, bool visible) {
    if (visible) {
        forceShowUi(graph);
    } else {
        forceHideUi(graph);
    }
}

void DebugCollectorUI::setFpsVisible(bool visible) {
    setUIVisible(m_fpsUi, visible);
}

void DebugCollectorUI::setMemVisible(bool visible) {
    setUIVisible(m_memUi, visible);
}

void DebugCollectorUI::showAll(platform::events::Event&) {
    forceShowUi(m_fpsUi);
    forceShowUi(m_memUi);
    forceShowUi(m_entitiesUi);
    for (const auto& [componentClass, graph] : m_compUis) {
        forceShowUi(graph);
    }
    resetContextMenu();
}

void DebugCollectorUI::hideAll(platform::events::Event&) {
    forceHideUi(m_fpsUi);
    forceHideUi(m_memUi);
    forceHideUi(m_entitiesUi);
    for (const auto& [componentClass, graph] : m_compUis) {
        forceHideUi(graph);
    }
}

void DebugCollectorUI::clickFps(platform::events::Event&) {
    showHideUi(m_fpsUi);
}

void DebugCollectorUI::clickMem(platform::events::Event&) {
    showHideUi(m_memUi);
}

void DebugCollectorUI::clickEntities(platform::events::Event&) {
    showHideUi(m_entitiesUi);
}

// Looks the class up again, so a click for a class no longer followed does nothing.
void DebugCollectorUI::clickComp(ClassKey componentClass) {
    if (const GraphPtr* graph = m_compUis.get(componentClass)) {
        showHideUi(*graph);
    }
}

void DebugCollectorUI::renderIfDisplayed(const GraphPtr& graph, double value) {
    if (shown(graph)) {
        graph->render(value);
    }
}

// Carries the time beyond the interval over to the next call: steps of 0.3 and 0.3 reach 0.6,
// refresh once and leave 0.1. A long step still refreshes once per call: 1.7 leaves 1.2, and the
// following calls each refresh until the rest is below 0.5.
void DebugCollectorUI::update(double time) {
    m_renderInterval += time;
    if (m_renderInterval < renderInterval) {
        return;
    }
    // Taken off before the collector is checked, so that time spent unbound is used up as well.
    m_renderInterval -= renderInterval;
    if (m_collector == nullptr) {
        return;
    }
    renderIfDisplayed(m_fpsUi, m_collector->fps.current());
    renderIfDisplayed(m_memUi, m_collector->memory.current);
    renderIfDisplayed(m_entitiesUi, m_collector->engine.currentEntityNumber);
    for (const auto& [componentClass, graph] : m_compUis) {
        // A class without a count is drawn as 0.
        const std::int32_t* count = m_collector->engine.currentComponentNumber.get(componentClass);
        renderIfDisplayed(graph, count == nullptr ? 0 : *count);
    }
}

void DebugCollectorUI::componentFollowed(ClassKey componentClass, tools::math::StatSample* stats) {
    createComponent(componentClass, *stats);
    resetContextMenu();
}

// The statistics are destroyed once the listeners have returned, so the graph made from them is
// let go here, along with the entry and its listener.
void DebugCollectorUI::componentUnfollowed(ClassKey componentClass, tools::math::StatSample*) {
    if (const ItemPtr* entry = m_compCtxItems.get(componentClass)) {
        if (const auto* listener = m_compCtxCallbacks.get(componentClass)) {
            (*entry)->removeEventListener(ContextMenuEvent::MENU_ITEM_SELECT, *listener);
        }
    }
    m_compCtxItems.remove(componentClass);
    m_compCtxCallbacks.remove(componentClass);
    // The graph must be hidden before it leaves the map; afterwards neither the menu nor hideAll
    // could find it to take it off the container.
    if (const GraphPtr* graph = m_compUis.get(componentClass)) {
        forceHideUi(*graph);
    }
    m_compUis.remove(componentClass);
    resetContextMenu();
}

// Gives null for a class that has no graph.
DebugCollectorUI::GraphPtr DebugCollectorUI::componentUi(ClassKey componentClass) const {
    const GraphPtr* graph = m_compUis.get(componentClass);
    return graph == nullptr ? nullptr : *graph;
}

} // namespace quorvent::standard::debug::utils
