/*
 * Opens and closes pop-ups in answer to the engine's node list: a node added starts an opening, a
 * node removed starts a close. So add merely puts an entity into the engine, and the removal
 * methods meet in removeNode, which takes the entity or its component out. When a transition ends,
 * its callback reaches refreshPopUpStates, which works out visibility, mouse input and mask afresh
 * from the whole stack. The mouse settings of the layers below are saved when the first pop-up
 * arrives and given back when the stack empties.
 */
#include "quorvent/gui/popUp/PopUpSystem.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/components/DisplayLayer.h"
#include "quorvent/tools/container/Pool.h"

#include <utility>

namespace quorvent::gui::popUp {

using components::PopUp;
using monitoring::Criticality;
using monitoring::Monitoring;
using nodes::PopUpNode;
using platform::ecma::formatText;

PopUpSystem::PopUpSystem(LayerPtr container, MaskPtr mask)
    : m_mask(std::move(mask)), m_container(std::move(container)) {}

PopUpSystem::~PopUpSystem() {
    // Still set only if the system was not taken out of its engine; the list must then still
    // exist, as this is a plain pointer to it.
    if (m_popUpStack != nullptr) {
        m_popUpStack->nodeAdded.remove(this, &PopUpSystem::onPopUpAdded);
        m_popUpStack->nodeRemoved.remove(this, &PopUpSystem::onPopUpRemove);
    }
}

void PopUpSystem::addToEngine(core::Engine& engine) {
    System::addToEngine(engine);
    m_engine = &engine;
    m_layerSystem = engine.getSystem<standard::layer::DisplayLayerSystem>();
    m_popUpStack = &engine.getNodeList<PopUpNode>();
    // Null here makes the first pop-up replayed below count as the first of the stack, which
    // brings up the mask and saves the mouse settings.
    m_currentPopUp = nullptr;
    m_popUpStack->nodeAdded.add(this, &PopUpSystem::onPopUpAdded);
    m_popUpStack->nodeRemoved.add(this, &PopUpSystem::onPopUpRemove);
    // Nodes that were in the list before the subscription raise no signal here, so they are opened
    // by hand; the tail comes last and ends as the current pop-up.
    for (PopUpNode* node = m_popUpStack->head(); node != nullptr; node = node->next) {
        onPopUpAdded(node);
    }
}

void PopUpSystem::removeFromEngine(core::Engine& engine) {
    System::removeFromEngine(engine);
    if (m_popUpStack != nullptr) {
        m_popUpStack->nodeAdded.remove(this, &PopUpSystem::onPopUpAdded);
        m_popUpStack->nodeRemoved.remove(this, &PopUpSystem::onPopUpRemove);
    }
    // The stack belongs to the engine, which may go before the system.
    m_popUpStack = nullptr;
    // Nodes belong to the list just let go. A transition that ends after this finds no stack in
    // refreshPopUpStates and just hides the mask.
    m_currentPopUp = nullptr;
    m_engine = nullptr;
    m_layerSystem = nullptr;
}

// A closing pop-up can outlive the system, so the callback watches m_presence, which expires with
// the system, before it uses this.
PopUp::Callback PopUpSystem::whileAlive(void (PopUpSystem::*done)()) {
    return [this, alive = std::weak_ptr<const int>(m_presence), done] {
        if (!alive.expired()) {
            (this->*done)();
        }
    };
}

platform::display::DisplayObjectContainer* PopUpSystem::layerContainer() const {
    return m_container == nullptr ? nullptr : m_container->layer.get();
}

std::pair<double, double> PopUpSystem::popUpArea() const {
    const auto* container = layerContainer();
    if (container == nullptr) {
        return {0, 0};
    }
    const double width = m_container->utilityWidth.value_or(container->width());
    const double height = m_container->utilityHeight.value_or(container->height());
    // Dividing by the scale turns outer units into the container's own: a utility width of 800 at
    // a scaleX of 2 gives 400.
    return {width / container->scaleX(), height / container->scaleY()};
}

void PopUpSystem::add(std::shared_ptr<PopUp> popUp, std::optional<std::string> entityName, bool underOther) {
    if (m_engine == nullptr) {
        return;
    }
    if (popUp == nullptr) {
        Monitoring::log(Criticality::error, "ABORTED - No PopUp given to add", "popup");
        return;
    }
    auto entity = tools::container::Pool::get<core::entity::Entity>();
    entity->init(entityName.value_or(popUp->name));
    // Both flags must be set before the entity joins the engine: opening reads addUnderOther in
    // display, and removeNode later reads managedBySystem.
    popUp->managedBySystem = true;
    popUp->addUnderOther = underOther;
    entity->add<PopUp>(popUp);
    m_engine->addEntity(entity);
}

void PopUpSystem::onPopUpAdded(PopUpNode* node) {
    // Tested before m_currentPopUp changes, so this runs for the first pop-up of an empty stack.
    // Running it again for a second one would save the already disabled mouse settings as the ones
    // to restore.
    if (m_currentPopUp == nullptr && m_layerSystem != nullptr) {
        showMask(true);
        disableMouseUnder();
    }
    m_currentPopUp = node;
    // An owning copy keeps the pop-up alive through the calls below, even if one of them takes it
    // off its entity.
    const std::shared_ptr<PopUp> popUp = node->entity->get<PopUp>();
    popUp->init();
    popUp->display(layerContainer());
    // Done before relocate, so that popUpArea reads the layer's sizes as the resize left them.
    if (m_layerSystem != nullptr) {
        m_layerSystem->forceResize();
    }
    relocate(*popUp);
    // Comes last because a pop-up without a transition finishes opening inside this call, and
    // openDone should find it displayed and placed.
    popUp->startOpen(whileAlive(&PopUpSystem::openDone));
}

// Takes the pop-up out of the stack but does not start the close itself; onPopUpRemove does that
// when the list reports the lost node. A pop-up that is neither open, opening nor closing is left
// alone without a log.
void PopUpSystem::removeNode(PopUpNode* node) {
    if (node == nullptr || node->popUp == nullptr) {
        return;
    }
    const std::shared_ptr<PopUp> popUp = node->entity->get<PopUp>();
    if (popUp->open) {
        // Held by a shared pointer because the removal recycles the node, which must not be read
        // afterwards, while the entity is still needed for its release to the pool.
        const std::shared_ptr<core::entity::Entity> entity = node->entity->shared_from_this();
        core::Engine* engine = entity->engine();
        // An entity made by add goes away whole and returns to the pool. One made elsewhere loses
        // just its PopUp and keeps its other components.
        if (popUp->managedBySystem && engine != nullptr) {
            engine->removeEntity(entity);
            tools::container::Pool::release(entity);
        } else {
            entity->remove<PopUp>();
        }
    } else if (popUp->opening) {
        Monitoring::log(Criticality::error,
                        formatText("Cannot close PopUp \"{}\" because it's in opening transition.", popUp->name),
                        "popup");
    } else if (popUp->closing) {
        Monitoring::log(
            Criticality::error,
            formatText("Cannot close PopUp \"{}\" because it's already in closing transition.", popUp->name), "popup");
    }
}

void PopUpSystem::remove(std::string_view name) {
    if (m_engine == nullptr) {
        return;
    }
    // The name is that of the entity, which differs from the pop-up's own name when add was given
    // an entityName.
    if (PopUpNode* node = findPopUpNode(name)) {
        removeNode(node);
        return;
    }
    Monitoring::log(Criticality::error, formatText("ABORTED - No PopUp Entity found with name : {}", name), "system",
                    "popup");
}

void PopUpSystem::removeActual() {
    if (m_engine == nullptr) {
        return;
    }
    if (m_currentPopUp == nullptr) {
        Monitoring::log(Criticality::warning, "ABORTED - there are no popup to remove", "popup");
        return;
    }
    removeNode(m_currentPopUp);
}

void PopUpSystem::removePopUp(const PopUp& popUp) {
    if (m_engine == nullptr) {
        return;
    }
    for (PopUpNode* node = m_popUpStack->head(); node != nullptr; node = node->next) {
        // Compared by address, so two pop-ups with the same name are not confused.
        if (node->popUp == &popUp) {
            removeNode(node);
            return;
        }
    }
    Monitoring::log(Criticality::warning,
                    formatText("ABORTED - PopUp {} is not in the stack", platform::ecma::inQuotes(popUp.name)),
                    "popup");
}

PopUpNode* PopUpSystem::findPopUpNode(std::string_view name) const {
    for (PopUpNode* node = m_popUpStack == nullptr ? nullptr : m_popUpStack->head(); node != nullptr;
         node = node->next) {
        if (node->entity->name() == name) {
            return node;
        }
    }
    return nullptr;
}

void PopUpSystem::onPopUpRemove(PopUpNode* node) {
    // With A, B and C in the stack, removing C makes B current, while removing A leaves C current.
    if (node == m_currentPopUp) {
        m_currentPopUp = node->previous;
        // Shown at once so that it can be seen behind the pop-up that is closing;
        // refreshPopUpStates settles the rest when the close ends.
        if (m_currentPopUp != nullptr && m_currentPopUp->popUp != nullptr && m_currentPopUp->popUp->skin != nullptr) {
            m_currentPopUp->popUp->skin->setVisible(true);
        }
        // The last pop-up has left the stack, so the mask goes and the lower layers get their
        // mouse input back without waiting for the closing transition.
        if (m_currentPopUp == nullptr && m_layerSystem != nullptr) {
            showMask(false);
            restoreMouseUnder();
        }
    }
    // The node is recycled once this call ends; the pop-up lives on through its close.
    if (node->popUp != nullptr) {
        node->popUp->startClose(whileAlive(&PopUpSystem::closeDone));
    }
}

void PopUpSystem::openDone() {
    refreshPopUpStates();
}

void PopUpSystem::closeDone() {
    refreshPopUpStates();
}

// Can be run at any time, since it derives the states from the list and not from what changed.
// With A (maskByOther), B (not) and C on top, A is hidden, B stays visible without mouse input,
// and C is shown and usable.
void PopUpSystem::refreshPopUpStates() {
    if (m_popUpStack == nullptr) {
        showMask(false);
        return;
    }
    PopUpNode* top = m_popUpStack->tail();
    for (PopUpNode* node = m_popUpStack->head(); node != nullptr && node != top; node = node->next) {
        if (node->popUp == nullptr || node->popUp->skin == nullptr) {
            continue;
        }
        auto& skin = *node->popUp->skin;
        if (node->popUp->maskByOther) {
            skin.setVisible(false);
        } else {
            skin.setMouseChildren(false);
            skin.setMouseEnabled(false);
        }
    }
    if (top == nullptr || top->popUp == nullptr) {
        showMask(false);
        return;
    }
    // Undoes what an earlier pass did to this skin while another pop-up stood above it.
    if (auto& skin = top->popUp->skin) {
        skin->setVisible(true);
        skin->setMouseChildren(true);
        skin->setMouseEnabled(true);
    }
    // Settles the mask by the top pop-up's own flag; onPopUpAdded shows it for the first pop-up
    // without asking.
    showMask(top->popUp->hasMaskBehind);
}

void PopUpSystem::showMask(bool shown) {
    if (m_mask == nullptr) {
        return;
    }
    if (shown) {
        if (auto* container = layerContainer()) {
            // Index 0 puts the mask behind whatever the container holds at this moment.
            container->addChildAt(m_mask, 0);
        }
    } else if (m_mask->parent() != nullptr) {
        m_mask->parent()->removeChild(m_mask.get());
    }
}

void PopUpSystem::setMask(MaskPtr mask) {
    // The old mask must be detached before the pointer is overwritten, as showMask can reach just
    // the current one. Setting the same mask again leaves it where it is.
    if (m_mask != nullptr && m_mask != mask && m_mask->parent() != nullptr) {
        m_mask->parent()->removeChild(m_mask.get());
    }
    m_mask = std::move(mask);
    relocateMask();
    refreshPopUpStates();
}

void PopUpSystem::relocateMask() {
    if (m_mask == nullptr) {
        return;
    }
    const auto [width, height] = popUpArea();
    // A mask larger than the area overhangs it equally on both sides: 1000 wide in an area of 800
    // gives x = -100.
    m_mask->setX(width * 0.5 - m_mask->width() * 0.5);
    m_mask->setY(height * 0.5 - m_mask->height() * 0.5);
}

void PopUpSystem::relocate(PopUp& popUp) {
    const auto [width, height] = popUpArea();
    popUp.relocate(width, height);
    relocateMask();
}

// Without a stack the loop is skipped and the mask is still centred.
void PopUpSystem::forceRelocateAll() {
    const auto [width, height] = popUpArea();
    for (PopUpNode* node = m_popUpStack == nullptr ? nullptr : m_popUpStack->head(); node != nullptr;
         node = node->next) {
        node->popUp->relocate(width, height);
    }
    relocateMask();
}

void PopUpSystem::disableMouseUnder() {
    m_savedMouseLayerState.clear();
    if (m_layerSystem == nullptr) {
        return;
    }
    for (const auto& layer : m_layerSystem->getall()) {
        // The walk ends at the pop-up layer, so that layer and those listed after it keep their
        // mouse input.
        if (layer == m_container) {
            break;
        }
        if (layer->layer == nullptr) {
            continue;
        }
        // Read before setMouseOptions overwrites the values, and kept by name because
        // restoreMouseUnder looks the layers up by name.
        m_savedMouseLayerState.insert_or_assign(
            layer->name, MouseState{layer->layer->mouseEnabled(), layer->layer->mouseChildren()});
        layer->setMouseOptions(false, false);
    }
}

void PopUpSystem::restoreMouseUnder() {
    if (m_layerSystem == nullptr) {
        return;
    }
    // The saved entries stay until the next disableMouseUnder, so a second call applies the same
    // values again.
    for (const auto& [name, state] : m_savedMouseLayerState) {
        // A layer removed while pop-ups were open has nothing to get back.
        if (const auto layer = m_layerSystem->get(name)) {
            layer->setMouseOptions(state.first, state.second);
        }
    }
}

} // namespace quorvent::gui::popUp
