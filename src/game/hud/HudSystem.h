#pragma once

#include "game/hud/components/Fwd.h"
#include "game/hud/nodes/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/node/Fwd.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/ScopedConnection.h"
#include "quorvent/standard/layer/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"

#include <memory>
#include <string>
#include <string_view>

namespace hud {

// The HUD: the skins of the engine's HUD elements on one display layer, the later above the earlier, each
// placed again after every resize of the layers, and every element updated once a frame.
//
// The system must join the engine before the HUD's entities do: elements already there are not shown.
// It keeps showing elements that come and go after it left the engine, for as long as the engine lives.
class HudSystem : public quorvent::core::system::System {
public:
    using LayerPtr = std::shared_ptr<quorvent::standard::layer::components::DisplayLayer>;

    explicit HudSystem(LayerPtr container);

    void update(double time) override;
    void removeFromEngine(quorvent::core::Engine& engine) override;
    void addToEngine(quorvent::core::Engine& engine) override;
    // Shows or hides every element.
    void show(bool visible);
    // Takes every HUD entity out of the engine and back to the pool.
    void removeAll();
    // Places every element in the layer's utility size (its container's size where none is set), in the
    // container's own scale.
    void relocateAll();
    void onHudElementRemoved(nodes::HudNode* node);
    void onHudElementAdded(nodes::HudNode* node);
    // The first element of that name, or null.
    [[nodiscard]] components::HudElement* getHudElement(std::string_view name) const;
    // On an entity of the pool named as given, added to the engine; nothing outside an engine.
    void createHudElement(std::shared_ptr<components::HudElement> element, std::string name);

private:
    quorvent::standard::layer::DisplayLayerSystem* m_layerSystem = nullptr;
    quorvent::core::Engine* m_engine = nullptr;
    quorvent::core::node::NodeList<nodes::HudNode>* m_elemList = nullptr;
    LayerPtr m_container;
    quorvent::signals::ScopedConnection m_onResize;
    quorvent::signals::ScopedConnection m_onAdded;
    quorvent::signals::ScopedConnection m_onRemoved;
};

} // namespace hud
