/*
 * Pointer events arrive between frames and change cached flags; update publishes those flags and
 * the converted mouse position in the shared ScenePointer, then runs the key bindings against the
 * KeyPoll. Joining an engine attaches the mouse listeners, hooks the KeyPoll to the current stage
 * and fetches the two node lists that update walks. The container is held weakly, so the methods
 * that use it have to cope with its absence. Clicks take a path of their own, so that a press and
 * release falling between two updates still show as one pressed frame.
 */
#include "quorvent/standard/input/InputSystem.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Mouse.h"
#include "quorvent/core/Engine.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/input/components/KeyboardInput.h"

#include <utility>
#include <vector>

namespace quorvent::standard::input {

using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::MouseEvent;
using platform::events::TouchEvent;
using platform::events::WatchedPtr;

// Nothing is listened to yet; addToEngine starts that. A missing container is logged but does not
// stop construction, and the key bindings do not depend on it.
InputSystem::InputSystem(std::shared_ptr<utils::ScenePointer> pointer, std::shared_ptr<utils::KeyPoll> keyPoll,
                         const std::shared_ptr<platform::display::DisplayObject>& sceneContainer)
    : m_sceneContainer(sceneContainer),
      m_pointer(pointer ? std::move(pointer) : std::make_shared<utils::ScenePointer>(nullptr)),
      m_keyPoll(keyPoll ? std::move(keyPoll) : std::make_shared<utils::KeyPoll>()) {
    if (!sceneContainer) {
        monitoring::Monitoring::log(monitoring::Criticality::error,
                                    "Input system without a scene container: the pointer is never heard", "input");
    }
}

// The listeners' functions capture this, so they have to come off the container and the stage
// before the system's memory goes.
InputSystem::~InputSystem() {
    unlistenMouse();
    unlistenTouch();
}

// The temporary lock ends on return, so the raw pointer does not keep the container alive: fetch
// it anew in each method and do not store it.
platform::display::DisplayObject* InputSystem::container() const {
    return m_sceneContainer.lock().get();
}

void InputSystem::addToEngine(core::Engine& engine) {
    System::addToEngine(engine);
    listenMouse();
    m_keyPoll->setListener(platform::display::Stage::current());
    // The engine's lists are borrowed until removeFromEngine sets the pointers back to null, which
    // update takes as nothing to check.
    m_keyInputNodeList = &engine.getNodeList<nodes::KeyboardNode>();
    m_multiInputNodeList = &engine.getNodeList<nodes::KeyboardMultiNode>();
}

void InputSystem::removeFromEngine(core::Engine& engine) {
    unlistenMouse();
    // No frame of this engine reads a click's press any more: back in one, the system must not press anew.
    if (std::exchange(m_clickPressed, false)) {
        m_cachePointerPress = false;
    }
    m_keyPoll->setListener(nullptr);
    m_keyInputNodeList = nullptr;
    m_multiInputNodeList = nullptr;
    System::removeFromEngine(engine);
}

void InputSystem::update(double dt) {
    m_pointer->isOnScene = m_cachePointerOnScene;
    m_pointer->data->press = m_cachePointerPress;
    // Set on every step, press or not, which is why OnMouseClickHack pairs it with m_pressHeard.
    m_pressRead = true;
    // The copy above must come first: a click's press is shown for this one step, and the cleared
    // cache makes the next step show the release.
    if (std::exchange(m_clickPressed, false)) {
        m_cachePointerPress = false;
    }
    computePointerCoordinates();
    if (m_keyInputNodeList != nullptr) {
        for (nodes::KeyboardNode* node = m_keyInputNodeList->head(); node != nullptr; node = node->next) {
            checkInput(*node->input, dt);
        }
    }
    if (m_multiInputNodeList != nullptr) {
        for (nodes::KeyboardMultiNode* node = m_multiInputNodeList->head(); node != nullptr; node = node->next) {
            // A copy: a binding's function may change the list.
            const std::vector<std::shared_ptr<components::KeyboardInput>> bindings(node->multi->inputs().begin(),
                                                                                   node->multi->inputs().end());
            for (const auto& binding : bindings) {
                checkInput(*binding, dt);
            }
        }
    }
}

void InputSystem::checkInput(components::KeyboardInput& input, double dt) {
    input.check(*m_keyPoll, dt);
}

platform::geom::Point InputSystem::localPointer() const {
    const platform::display::DisplayObject* scene = container();
    return scene != nullptr ? scene->globalToLocal(platform::ui::Mouse::position()) : platform::geom::Point();
}

void InputSystem::computePointerCoordinates() {
    if (!camera) {
        computeCoordNoCam();
        return;
    }
    // Undoes the render scale and the zoom, then adds the camera's position. With a local x of
    // 300, a render scale of 0.5, a zoom of 2 and a camera x of 100, the result is 300 / 0.5 / 2 +
    // 100 = 400. Neither scale may be zero.
    const platform::geom::Point local = localPointer();
    const platform::geom::Point& position = camera->getPosition();
    m_pointer->data->x = local.x / camera->textureRenderScale / camera->getZoomScale() + position.x;
    m_pointer->data->y = local.y / camera->textureRenderScale / camera->getZoomScale() + position.y;
}

void InputSystem::computeCoordNoCam() {
    const platform::display::DisplayObject* scene = container();
    // Without a container the last coordinates stay as they were.
    if (scene == nullptr) {
        return;
    }
    const platform::geom::Point local = localPointer();
    m_pointer->data->x = local.x / scene->scaleX() + scene->x();
    m_pointer->data->y = local.y / scene->scaleY() + scene->y();
}

void InputSystem::listenMouse() {
    platform::display::DisplayObject* scene = container();
    if (scene == nullptr) {
        return;
    }
    scene->addEventListener(MouseEvent::MOUSE_OVER, m_over);
    scene->addEventListener(MouseEvent::MOUSE_OUT, m_out);
    scene->addEventListener(MouseEvent::MOUSE_DOWN, m_press);
    scene->addEventListener(MouseEvent::MOUSE_UP, m_release);
    scene->addEventListener(MouseEvent::CLICK, m_click);
    scene->addEventListener(Event::ADDED_TO_STAGE, m_added);
    scene->addEventListener(Event::REMOVED_FROM_STAGE, m_removed);
    // A container that is already on a stage sends no added event for it now, so the stage part is
    // done by hand.
    if (scene->stage() != nullptr) {
        onAddedToStage();
    }
}

void InputSystem::unlistenMouse() {
    if (platform::display::DisplayObject* scene = container()) {
        scene->removeEventListener(MouseEvent::MOUSE_OVER, m_over);
        scene->removeEventListener(MouseEvent::MOUSE_OUT, m_out);
        scene->removeEventListener(MouseEvent::MOUSE_DOWN, m_press);
        scene->removeEventListener(MouseEvent::MOUSE_UP, m_release);
        scene->removeEventListener(MouseEvent::CLICK, m_click);
        scene->removeEventListener(Event::ADDED_TO_STAGE, m_added);
        scene->removeEventListener(Event::REMOVED_FROM_STAGE, m_removed);
    }
    // Whether or not the container is still there, the stage must not keep calling this system.
    onRemovedFromStage();
}

// Shares its listener objects with the mouse events, so touch drives the same cached flags.
void InputSystem::listenTouch() {
    if (platform::display::DisplayObject* scene = container()) {
        scene->addEventListener(TouchEvent::TOUCH_OVER, m_over);
        scene->addEventListener(TouchEvent::TOUCH_OUT, m_out);
        scene->addEventListener(TouchEvent::TOUCH_BEGIN, m_press);
        scene->addEventListener(TouchEvent::TOUCH_END, m_release);
    }
}

void InputSystem::unlistenTouch() {
    if (platform::display::DisplayObject* scene = container()) {
        scene->removeEventListener(TouchEvent::TOUCH_OVER, m_over);
        scene->removeEventListener(TouchEvent::TOUCH_OUT, m_out);
        scene->removeEventListener(TouchEvent::TOUCH_BEGIN, m_press);
        scene->removeEventListener(TouchEvent::TOUCH_END, m_release);
    }
}

void InputSystem::onAddedToStage() {
    platform::display::DisplayObject* scene = container();
    EventDispatcher* stage = scene == nullptr ? nullptr : scene->stage();
    if (stage == nullptr) {
        return;
    }
    // A move to another stage must first drop the old one's mouse-leave listener, or the old stage
    // could go on clearing the on-scene flag.
    if (m_listenedStage.get() != stage) {
        onRemovedFromStage();
    }
    scene->addEventListener(MouseEvent::RELEASE_OUTSIDE, m_releaseOut);
    m_listenedStage = WatchedPtr<EventDispatcher>(stage);
    stage->addEventListener(Event::MOUSE_LEAVE, m_out);
}

void InputSystem::onRemovedFromStage() {
    if (platform::display::DisplayObject* scene = container()) {
        scene->removeEventListener(MouseEvent::RELEASE_OUTSIDE, m_releaseOut);
    }
    if (EventDispatcher* stage = m_listenedStage.get()) {
        stage->removeEventListener(Event::MOUSE_LEAVE, m_out);
    }
    m_listenedStage = {};
}

void InputSystem::onPointerOver() {
    m_cachePointerOnScene = true;
}

// Also the answer to the stage's mouse-leave. The press flag is left alone, since leaving with the
// button held is not a release; onPointerReleaseOut ends that press.
void InputSystem::onPointerOut() {
    m_cachePointerOnScene = false;
}

void InputSystem::onPointerPress() {
    // The release of an earlier click must not end this press.
    m_clickPressed = false;
    m_pressHeard = true;
    // Only an update that runs after this press may count as having read it.
    m_pressRead = false;
    m_cachePointerPress = true;
}

void InputSystem::onPointerRelease() {
    m_cachePointerPress = false;
}

void InputSystem::onPointerReleaseOut() {
    m_cachePointerPress = false;
    m_cachePointerOnScene = false;
}

// Press, release and click in one gap leave the press unread, so the cache is pressed again: the
// next update shows true and clears it, the one after shows false. With an update between press
// and release, the press was read and the click changes nothing.
void InputSystem::OnMouseClickHack() {
    // The exchange stands on the left of the && so that m_pressHeard is cleared on every click,
    // whether or not a step has read the press.
    const bool pressRead = std::exchange(m_pressHeard, false) && m_pressRead;
    if (m_cachePointerPress) {
        m_cachePointerPress = false;
        m_clickPressed = false;
        return;
    }
    // A step saw the press: the next one sees the release.
    if (pressRead) {
        return;
    }
    // Pressed again until a step has read it. Not for a time: a step held up after the gap (a busy or stalled
    // machine) would never see it.
    m_cachePointerPress = true;
    m_clickPressed = true;
}

} // namespace quorvent::standard::input
