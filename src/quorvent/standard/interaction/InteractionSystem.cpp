/*
 * Turns the state of the shared pointer into signals of the clickable entity it reaches. update
 * picks the front node under the pointer, changePointedNode sends out to the old one and over to
 * the new one, and checkPointerState then turns changes of the press flag into press or release.
 * Listeners may remove entities in the middle of this, so the node pointers are members that
 * nodeRemoved can clear. When the system leaves an engine the pointed node is saved as a copy,
 * which addToEngine swaps for the live node if it finds it.
 */
#include "quorvent/standard/interaction/InteractionSystem.h"

#include "platform/app/ScriptMarks.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/MouseCursor.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace quorvent::standard::interaction {

using nodes::PointerMovementNode;
using platform::ui::Mouse;
using platform::ui::MouseCursor;

namespace {

// Truncated toward zero; none where no pixel can be (not finite, beyond the int range), so that a
// display scaled to 0 or a pointer far away never wraps onto a pixel of the image.
std::optional<std::int32_t> pixelOf(double coordinate) {
    const double whole = std::trunc(coordinate);
    if (!std::isfinite(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

} // namespace

InteractionSystem::InteractionSystem(std::shared_ptr<ScenePointer> pointer)
    : m_pointer(pointer ? std::move(pointer) : std::make_shared<ScenePointer>(nullptr)) {}

void InteractionSystem::addToEngine(core::Engine& engine) {
    System::addToEngine(engine);
    m_interactiveList = &engine.getNodeList<InteractiveNode>();
    m_interactiveList->mergeSort(&InteractionSystem::sortByRenderIndex);
    m_interactiveList->nodeRemoved.add(this, &InteractionSystem::nodeRemoved);
    m_mouseMovementList = &engine.getNodeList<PointerMovementNode>();
    if (!m_pointedAway) {
        return;
    }
    // The live node replaces the saved copy without an over or an out, so listeners see no break.
    // When no node matches, the copy stays the pointed node, and a later step can still send it
    // its out.
    for (InteractiveNode* node = m_interactiveList->head(); node != nullptr; node = node->next) {
        if (node->entity == m_pointedAway->entity && node->interactive == m_pointedAway->interactive) {
            m_pointedNode = node;
            forgetPointedAway();
            return;
        }
    }
}

void InteractionSystem::removeFromEngine(core::Engine& engine) {
    if (m_interactiveList != nullptr) {
        m_interactiveList->nodeRemoved.remove(this, &InteractionSystem::nodeRemoved);
    }
    // Skipped when a copy already exists, because the pointed node may then be that copy itself.
    // The copy belongs to no list, so its links are cleared.
    if (m_pointedNode != nullptr && !m_pointedAway) {
        core::node::NodeDescription<InteractiveNode>::of().keep(*m_pointedNode->entity, m_pointedAwayShares);
        m_pointedAway = *m_pointedNode;
        m_pointedAway->previous = nullptr;
        m_pointedAway->next = nullptr;
        m_pointedNode = &*m_pointedAway;
    }
    m_interactiveList = nullptr;
    m_mouseMovementList = nullptr;
    System::removeFromEngine(engine);
}

void InteractionSystem::update(double) {
    if (!pointerEnabled) {
        Mouse::setCursor(MouseCursor::AUTO);
        return;
    }
    if (!m_pointer->isOnScene) {
        if (Mouse::cursor() != MouseCursor::AUTO) {
            Mouse::setCursor(MouseCursor::AUTO);
        }
        changePointedNode(nullptr);
        // Taken over without signals, so a press or release made off the scene is not reported as
        // a change once the pointer returns.
        m_pointerPressed = m_pointer->data->press;
        forgetPointedAway();
        return;
    }
    // Kept for checkPointerState: a touch release clears the pointed node below, and the release
    // and out must still reach the entity that was touched.
    InteractiveNode* previous = m_pointedNode;
    if (m_pointer->data->hasCursor || m_pointer->data->press) {
        InteractiveNode* found = pick();
        if (found != previous) {
            changePointedNode(found);
        }
    } else {
        // Released-over and out are told by checkPointerState.
        m_pointedNode = nullptr;
    }
    if (m_pointer->data->hasCursor) {
        Mouse::setCursor(previous != nullptr ? MouseCursor::BUTTON : MouseCursor::AUTO);
    }
    checkPointerState(previous, m_pointedNode);
    // Only now, since previous may still point at the saved copy while checkPointerState signals
    // it.
    forgetPointedAway();
}

InteractionSystem::InteractiveNode* InteractionSystem::pick() {
    if (m_interactiveList == nullptr) {
        return nullptr;
    }
    // Render indexes may change between frames, so the list is put in order before each walk; the
    // first hit is then the front one.
    m_interactiveList->insertionSort(&InteractionSystem::sortByRenderIndex);
    for (InteractiveNode* node = m_interactiveList->head(); node != nullptr; node = node->next) {
        if (node->interactive->enable && node->display->visible && hitTest(*node)) {
            return node;
        }
    }
    return nullptr;
}

void InteractionSystem::changePointedNode(InteractiveNode* found) {
    m_found = found;
    // Cleared before signalOut, so a listener that removes the old entity does not make
    // nodeRemoved send a second out. The new node waits in m_found, where nodeRemoved can null it
    // if that same listener removes it.
    if (InteractiveNode* left = std::exchange(m_pointedNode, nullptr)) {
        signalOut(*left);
    }
    m_pointedNode = std::exchange(m_found, nullptr);
    if (m_pointedNode == nullptr) {
        return;
    }
    InteractiveNode& over = *m_pointedNode;
    signalOver(over);
    // It left during its own over, and heard its out before its highlight went on.
    if (m_pointedNode != &over && over.highlight != nullptr) {
        over.highlight->deactivate(*over.display);
    }
}

void InteractionSystem::nodeRemoved(InteractiveNode* node) {
    if (node == m_found) {
        m_found = nullptr;
    }
    if (node == m_pointedNode) {
        m_pointedNode = nullptr;
        signalOut(*node);
    }
}

void InteractionSystem::forgetPointedAway() {
    if (m_pointedAway && m_pointedNode != &*m_pointedAway) {
        m_pointedAway.reset();
        m_pointedAwayShares.clear();
    }
}

void InteractionSystem::checkPointerState(InteractiveNode* previous, InteractiveNode* current) {
    const bool press = m_pointer->data->press;
    if (m_pointerPressed == press) {
        return;
    }
    m_pointerPressed = press;
    if (press) {
        if (current != nullptr) {
            signalPress(*current);
        }
        return;
    }
    if (previous == nullptr) {
        updatePointerMovements();
        return;
    }
    signalRelease(*previous);
    // A touch leaves nothing hovering, so its release also ends the pointing. For a touch on one
    // entity, the first frame gives over and press, and the lifting frame gives click, released
    // and out.
    if (!m_pointer->data->hasCursor) {
        signalOut(*previous);
    }
}

void InteractionSystem::updatePointerMovements() {
    if (m_mouseMovementList != nullptr) {
        const PointerData& data = *m_pointer->data;
        for (PointerMovementNode* node = m_mouseMovementList->head(); node != nullptr; node = node->next) {
            node->path->setNewTarget(data.x, data.y, false);
        }
    }
    clicked.dispatch(nullptr);
}

std::int32_t InteractionSystem::sortByRenderIndex(const InteractiveNode* a, const InteractiveNode* b) {
    // In 64 bits: the difference of two extreme indexes would overflow and flip the order.
    const std::int64_t difference =
        static_cast<std::int64_t>(b->display->renderIndex) - static_cast<std::int64_t>(a->display->renderIndex);
    // With a at 3 and b at 7 the result is 4, so b comes first. Indexes at both ends of the range
    // differ by 4294967295, which clamps to 2147483647 and keeps its sign.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void InteractionSystem::signalRelease(InteractiveNode& node) {
    // Copied: a listener may rename the entity.
    const std::string name = node.entity->name();
    // Read before setRelease, which clears the press. Without a pending press the release counts
    // as one over nothing clickable: the walking entities get a new target and clicked carries
    // null.
    if (node.interactive->isPress()) {
        node.interactive->setRelease(name);
        // For a scripted run's account: which entity a click of the pointer reached.
        platform::app::ScriptMarks::raise("clicked:" + name);
        clicked.dispatch(&node);
        return;
    }
    node.interactive->setRelease(name);
    updatePointerMovements();
}

void InteractionSystem::signalPress(InteractiveNode& node) {
    if (!node.interactive->isPress()) {
        node.interactive->setPress(node.entity->name());
    }
}

void InteractionSystem::signalOver(InteractiveNode& node) {
    node.interactive->setOver(node.entity->name());
    if (node.highlight != nullptr) {
        node.highlight->activate(*node.display);
    }
}

void InteractionSystem::signalOut(InteractiveNode& node) {
    node.interactive->setOut(node.entity->name());
    if (node.highlight != nullptr) {
        node.highlight->deactivate(*node.display);
    }
}

void InteractionSystem::refreshMouseCursor() {
    if (m_pointer->data->hasCursor) {
        Mouse::setCursor(m_pointedNode != nullptr ? MouseCursor::BUTTON : MouseCursor::AUTO);
    }
}

bool InteractionSystem::hitTest(const InteractiveNode& node) const {
    const auto& image = node.display->getImage();
    if (image == nullptr || image->datas == nullptr) {
        return false;
    }
    const PointerData& data = *m_pointer->data;
    const tools::math::Point& coords = *node.position->coords;
    const double dx = std::trunc(data.x - coords.x);
    const double dy = std::trunc(data.y - coords.y);
    // From scene to image pixels: with the pointer at 110.6, the position at 100, a scale of 2 and
    // an offset of 3, dx is 10, and 10 / 2 - 3 gives column 2.
    const auto localX = pixelOf(dx / node.display->get_scaleX() - image->getRealOffsetX());
    const auto localY = pixelOf(dy / node.display->get_scaleY() - image->getRealOffsetY());
    return localX && localY && image->datas->mouseHitTest(*localX, *localY, true);
}

} // namespace quorvent::standard::interaction
