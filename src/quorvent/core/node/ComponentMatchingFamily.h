#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/entity/Memberships.h"
#include "quorvent/core/node/IFamily.h"
#include "quorvent/core/node/NodeDescription.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/node/NodePool.h"
#include "quorvent/signals/Signal.h"

#include <memory>
#include <optional>
#include <vector>

namespace quorvent::core::node {

// Keeps the list of NodeT nodes for the entities holding the components NodeT names. A node is filled
// once, when its entity matches: an optional component added later to a matched entity shows only after
// the entity leaves and matches again. Losing an optional component is leaving and matching again at
// once, so the node never points at a component the entity dropped.
template <class NodeT>
class ComponentMatchingFamily final : public IFamily {
public:
    // `updating`, `updateComplete` and `parked` are the engine's: nodes removed while it updates are
    // recycled after the update, and what they observe is parked until the engine empties `parked`, once
    // updateComplete has run. Its families share it, so that a component two of them observe is parked once.
    ComponentMatchingFamily(const bool& updating, signals::Signal0& updateComplete,
                            std::vector<std::shared_ptr<void>>& parked)
        : m_parked(parked), m_updating(updating), m_updateComplete(updateComplete) {}
    ComponentMatchingFamily(const ComponentMatchingFamily&) = delete;
    ComponentMatchingFamily& operator=(const ComponentMatchingFamily&) = delete;

    ~ComponentMatchingFamily() override {
        if (m_releaseSlot != nullptr) {
            // The slot may sit in a dispatch that is running.
            m_releaseSlot->enabled = false;
            m_updateComplete.remove(m_releaseNodePoolCache);
        }
        entity::Memberships::closeFamily(m_family);
    }

    NodeList<NodeT>& nodeList() { return m_nodeList; }

    void newEntity(entity::Entity& entity) override { addIfMatch(entity); }
    void removeEntity(entity::Entity& entity) override { removeIfMatch(entity, std::nullopt); }

    void componentAddedToEntity(entity::Entity& entity, ClassKey componentClass) override {
        // Another class cannot change whether the entity matches.
        if (m_description.find(componentClass) != nullptr) {
            addIfMatch(entity);
        }
    }

    void componentRemovedFromEntity(entity::Entity& entity, ClassKey componentClass) override {
        const auto* field = m_description.find(componentClass);
        if (field == nullptr) {
            return;
        }
        // A listener of the leaving may take the entity out of its engine: then it does not match again.
        const auto* const engine = entity.engine();
        removeIfMatch(entity, componentClass);
        if (field->optional && entity.engine() == engine) {
            addIfMatch(entity);
        }
    }

    void cleanUp() override {
        // The engine tells a released family of no entity leaving it any more: what the nodes waiting for
        // the update's end observe is kept now.
        m_nodePool.forEachCached([this](NodeT& node) { m_description.keep(*node.entity, m_parked); });
        m_nodeList.removeAll();
    }

private:
    void addIfMatch(entity::Entity& entity) {
        if (entity.memberships().find(m_family) != nullptr) {
            return;
        }
        // Matching and filling are one pass over the entity's components; a node filled in part goes
        // straight back, to be filled over by the next match.
        NodeT& node = m_nodePool.get();
        if (!fill(node, entity)) {
            m_nodePool.putBack(node);
            return;
        }
        node.entity = &entity;
        m_nodeList.add(node);
    }

    // Sets every field, since a recycled node still holds its last entity's components; false at the
    // first required component missing or of the wrong class.
    bool fill(NodeT& node, const entity::Entity& entity) {
        for (const auto& field : m_description.fields()) {
            const auto* component = entity.find(field.componentClass);
            if (component != nullptr && field.fill(node, *component)) {
                continue;
            }
            if (!field.optional) {
                return false;
            }
            field.clear(node);
        }
        return true;
    }

    // `leaving`: the class of the component the entity just dropped; none when the entity leaves its engine.
    void removeIfMatch(entity::Entity& entity, std::optional<ClassKey> leaving) {
        auto* membership = entity.memberships().find(m_family);
        if (m_updating && (membership != nullptr || entity.memberships().left(m_family))) {
            park(entity, leaving);
        }
        if (membership == nullptr) {
            return;
        }
        NodeT& node = *static_cast<NodeT*>(membership->node);
        // Ends the membership too.
        m_nodeList.removeMember(node, *membership);
        if (m_updating) {
            m_nodePool.cache(node);
            // Once an update: asking again would search the signal's listeners on every removal.
            if (m_releaseSlot == nullptr) {
                m_releaseSlot = m_updateComplete.addOnce(m_releaseNodePoolCache);
            }
        } else {
            m_nodePool.dispose(node);
        }
    }

    // Keeps what the entity lets go of now and a node of it removed during this update may observe. While
    // the entity is in its engine, the engine holds it and it holds its components, so only a component
    // it drops needs a share; when it leaves the engine, the entity and all it holds do. An entity whose
    // node left in an earlier update and never joined again is kept too, for nothing but a share.
    void park(const entity::Entity& entity, std::optional<ClassKey> leaving) {
        if (!leaving.has_value()) {
            m_description.keep(entity, m_parked);
        } else if (const auto* component = entity.leaving(*leaving)) {
            // Another family may have parked it for this removal already.
            if (m_parked.empty() || m_parked.back() != *component) {
                m_parked.push_back(*component);
            }
        }
    }

    void releaseNodePoolCache() {
        m_releaseSlot.reset();
        m_nodePool.releaseCache();
    }

    const NodeDescription<NodeT>& m_description = NodeDescription<NodeT>::of();
    // Membership, each entity's node and its place in the list, is kept on the entity under this.
    const entity::Memberships::Family m_family = entity::Memberships::openFamily();
    NodeList<NodeT> m_nodeList{m_family};
    NodePool<NodeT> m_nodePool{m_description};
    // Shares of what the cached nodes observe and their entities let go of during the update, so that the
    // nodes stay readable until it completes.
    std::vector<std::shared_ptr<void>>& m_parked;
    const bool& m_updating;
    signals::Signal0& m_updateComplete;
    signals::Listener<> m_releaseNodePoolCache{[this] { releaseNodePoolCache(); }};
    signals::SlotPtr<> m_releaseSlot;
};

} // namespace quorvent::core::node
