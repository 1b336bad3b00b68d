#pragma once

#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/input/utils/ScenePointer.h"
#include "quorvent/standard/interaction/nodes/InteractiveNode.h"
#include "quorvent/standard/interaction/nodes/PointerMovementNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvent::standard::interaction {

// Once a frame, after the input system filled the shared pointer: finds the top-most enabled, visible
// clickable entity whose image has a drawn pixel under the pointer, keeps its highlight on while it is
// pointed at, sets the cursor, and turns pointer movement, press and release into the signals of the
// entity's Interactive. A press and release on the same entity is a click; a release over nothing
// clickable sends every PointerMovement entity walking to the pointer. Without a cursor (touch), entities
// are picked only while the pointer is pressed.
class InteractionSystem : public core::system::System {
public:
    using ScenePointer = input::utils::ScenePointer;
    using PointerData = input::utils::PointerData;
    using InteractiveNode = nodes::InteractiveNode;

    // Without a pointer it makes its own, so that it never reads a null.
    explicit InteractionSystem(std::shared_ptr<ScenePointer> pointer);

    // Off: nothing is picked and the cursor is reset every frame.
    bool pointerEnabled = true;
    // The node of a completed click, or null after a release over nothing clickable.
    signals::Signal1<InteractiveNode*> clicked;

    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;
    void update(double dt) override;

    void updatePointerMovements();
    // Descending render index: the entity drawn on top first.
    static std::int32_t sortByRenderIndex(const InteractiveNode* a, const InteractiveNode* b);
    void signalRelease(InteractiveNode& node);
    void signalPress(InteractiveNode& node);
    void signalOver(InteractiveNode& node);
    void signalOut(InteractiveNode& node);
    void refreshMouseCursor();
    // Whether a drawn pixel of the node's image is under the pointer.
    [[nodiscard]] bool hitTest(const InteractiveNode& node) const;
    [[nodiscard]] const std::shared_ptr<ScenePointer>& getScenePointer() const { return m_pointer; }
    [[nodiscard]] const std::shared_ptr<PointerData>& getPointerData() const { return m_pointer->data; }
    [[nodiscard]] InteractiveNode* getPointedNode() const { return m_pointedNode; }
    // The press and release edges between the pointed node of the previous step and the one found now.
    void checkPointerState(InteractiveNode* previous, InteractiveNode* current);

private:
    void nodeRemoved(InteractiveNode* node);
    [[nodiscard]] InteractiveNode* pick();
    // Makes `found` the pointed node, telling the one it replaces.
    void changePointedNode(InteractiveNode* found);
    void forgetPointedAway();

    bool m_pointerPressed = false;
    std::shared_ptr<ScenePointer> m_pointer;
    // Never a node that left the list: see nodeRemoved and removeFromEngine.
    InteractiveNode* m_pointedNode = nullptr;
    // The node about to become the pointed one, while the one it replaces hears that it is left.
    InteractiveNode* m_found = nullptr;
    core::node::NodeList<nodes::PointerMovementNode>* m_mouseMovementList = nullptr;
    core::node::NodeList<InteractiveNode>* m_interactiveList = nullptr;
    // A copy of the pointed node while the system is out of an engine, whose nodes may go meanwhile;
    // the pointed node until a frame step replaces it. It keeps what it points at alive.
    std::optional<InteractiveNode> m_pointedAway;
    std::vector<std::shared_ptr<void>> m_pointedAwayShares;
};

} // namespace quorvent::standard::interaction
