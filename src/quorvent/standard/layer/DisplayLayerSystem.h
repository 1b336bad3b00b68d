#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/EventListener.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/standard/layer/components/MaskLayer.h"
#include "quorvent/standard/layer/components/SceneLayer.h"
#include "quorvent/standard/layer/nodes/LayerNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::layer {

// Owns the screen's stack of layers: every layer is an entity named "l_" + its name carrying a layer
// component, whose container is a child of one root sprite on the stage, ordered by priority (bottom
// first; equal priorities in the order they joined, the later above). A stage resize, or forceResize,
// resizes and places every layer; asked for while the engine updates, the pass waits for the end of the
// update, and requests until the pass starts make one pass. The system has no per-frame work.
//
// The engine, when given, must outlive the system.
class DisplayLayerSystem : public core::system::System {
public:
    using ResizerPtr = components::DisplayLayer::ResizerPtr;

    static constexpr std::string_view m_suffixLayer = "l_";
    static constexpr std::string_view m_maskLayerName = "mask-layer";

    // Sets the stage's alignment (top-left when none) and scale mode (no scale when none), puts the root
    // on top of the stage and listens to its resizes. Without an engine, the engine the system is first
    // added to serves instead; until then layers cannot be made and resizes run at once.
    explicit DisplayLayerSystem(core::Engine* engine, bool defaultLayers = true,
                                std::optional<std::string> scaleMode = std::nullopt,
                                std::optional<std::string> align = std::nullopt);
    ~DisplayLayerSystem() override;

    // At the start and the end of every resize pass.
    signals::Signal0 preResizeSign;
    signals::Signal0 postResizeSign;

    // Shows every layer made so far, in order, and every later one as it joins.
    void addToEngine(core::Engine& engine) override;

    // A layer on a new entity, placed at once; null with an error without an engine. A name in use gets
    // the engine's next free number on its entity name, which get and remove then do not find.
    std::shared_ptr<components::DisplayLayer> create(std::string name, std::int32_t priority,
                                                     components::LayerOptions options = {});
    std::shared_ptr<components::SceneLayer> createSceneLayer(std::string name, std::int32_t priority,
                                                             components::LayerOptions options = {});
    // The centred "mask-layer" of priority 100 with bars of the colour around a width × height window.
    // A second one is made beside an existing one.
    std::shared_ptr<components::MaskLayer> showMaskLayer(double width, double height, std::uint32_t color,
                                                         ResizerPtr resizer = nullptr);
    void hideMaskLayer();
    // Scene (0), interface (10), loading (20) and debug (30) layers, anchored top-left.
    void createDefaultLayer();

    // The layer of the entity named exactly "l_" + name, or null.
    [[nodiscard]] std::shared_ptr<components::DisplayLayer> get(std::string_view name) const;
    // Bottom first.
    [[nodiscard]] std::vector<std::shared_ptr<components::DisplayLayer>> getall() const;
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& getRoot() const { return m_root; }
    // Takes the layer's entity out of the engine, its container off the root, and deletes the layer.
    void remove(std::string_view name);
    // Sets the mouse options of every layer below the given one.
    void enableMouseUnder(const components::DisplayLayer* layer, bool enable = true);

    // Asks for a resize pass.
    void forceResize();
    void onResize(platform::events::Event& event);
    // Runs the pending pass, if any.
    void startResize();

    // By priority: negative when a is below b.
    [[nodiscard]] static std::int32_t sortNodes(const nodes::LayerNode* a, const nodes::LayerNode* b);
    // Puts a joining layer's container on the root and orders the root's layer containers again.
    void sortDisplayNode(nodes::LayerNode* node);
    void refreshDisplayListOrder();

private:
    // The layer on a new entity in the engine, then placed.
    template <class Layer>
    std::shared_ptr<Layer> addLayer(std::shared_ptr<Layer> layer);
    [[nodiscard]] bool hasEngine(std::string_view refusal) const;

    std::string m_stageAlign;
    platform::events::WatchedPtr<platform::display::Stage> m_stage;
    std::string m_scaleMode;
    std::shared_ptr<platform::display::Sprite> m_root;
    bool m_resizeNeeded = false;
    core::node::NodeList<nodes::LayerNode>* m_layers = nullptr;
    core::Engine* m_engine;
    platform::events::EventListener m_onResize;
};

} // namespace quorvent::standard::layer
