#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/EventListener.h"
#include "platform/events/WatchedPtr.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/input/nodes/KeyboardMultiNode.h"
#include "quorvent/standard/input/nodes/KeyboardNode.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "quorvent/standard/input/utils/ScenePointer.h"

#include <memory>

namespace quorvent::standard::input {

// Turns the pointer events of the scene container and the key bits of the KeyPoll into per-frame state:
// event handlers only set two cached flags; update copies them into the shared ScenePointer, converts the
// pointer into scene coordinates (through the camera when there is one) and runs every key binding.
// Run it first in a frame (priority 0) so that later systems read this frame's pointer.
class InputSystem : public core::system::System {
public:
    // A null pointer or key poll is replaced by one of the system's own; the container is held weakly.
    InputSystem(std::shared_ptr<utils::ScenePointer> pointer, std::shared_ptr<utils::KeyPoll> keyPoll,
                const std::shared_ptr<platform::display::DisplayObject>& sceneContainer);
    ~InputSystem() override;

    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;
    void update(double dt) override;

    void checkInput(components::KeyboardInput& input, double dt);
    void computePointerCoordinates();
    void computeCoordNoCam();
    void listenMouse();
    void unlistenMouse();
    // The touch forms of over, out, press and release; the system itself listens to the mouse only.
    void listenTouch();
    void unlistenTouch();

    void onPointerOver();
    void onPointerOut();
    void onPointerPress();
    void onPointerRelease();
    void onPointerReleaseOut();
    // A click whose press no frame step has read (its press and release came in one gap, or no press was heard)
    // presses again until one has read the press, however late it runs, so that it notices the click; a click
    // while a press is still recorded releases.
    void OnMouseClickHack();
    void onAddedToStage();
    void onRemovedFromStage();

    // Null: the container's own placement converts.
    std::shared_ptr<camera::Camera> camera;

private:
    [[nodiscard]] platform::display::DisplayObject* container() const;
    // The pointer in the container's content space.
    [[nodiscard]] platform::geom::Point localPointer() const;

    std::weak_ptr<platform::display::DisplayObject> m_sceneContainer;
    std::shared_ptr<utils::ScenePointer> m_pointer;
    core::node::NodeList<nodes::KeyboardMultiNode>* m_multiInputNodeList = nullptr;
    std::shared_ptr<utils::KeyPoll> m_keyPoll;
    core::node::NodeList<nodes::KeyboardNode>* m_keyInputNodeList = nullptr;
    bool m_cachePointerPress = false;
    bool m_cachePointerOnScene = true;
    // The press is a click's, released once a frame step has read it.
    bool m_clickPressed = false;
    // A press heard since the last click, and whether a frame step has read the pointer since.
    bool m_pressHeard = false;
    bool m_pressRead = false;
    // The stage whose mouse-leave is listened to, while the container is on it.
    platform::events::WatchedPtr<platform::events::EventDispatcher> m_listenedStage;

    platform::events::EventListener m_over{[this](platform::events::Event&) { onPointerOver(); }};
    platform::events::EventListener m_out{[this](platform::events::Event&) { onPointerOut(); }};
    platform::events::EventListener m_press{[this](platform::events::Event&) { onPointerPress(); }};
    platform::events::EventListener m_release{[this](platform::events::Event&) { onPointerRelease(); }};
    platform::events::EventListener m_releaseOut{[this](platform::events::Event&) { onPointerReleaseOut(); }};
    platform::events::EventListener m_click{[this](platform::events::Event&) { OnMouseClickHack(); }};
    platform::events::EventListener m_added{[this](platform::events::Event&) { onAddedToStage(); }};
    platform::events::EventListener m_removed{[this](platform::events::Event&) { onRemovedFromStage(); }};
};

} // namespace quorvent::standard::input
