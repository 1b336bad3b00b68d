#pragma once

#include "quorvent/core/EntityNames.h"
#include "quorvent/core/FreeNameNumbers.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/entity/EntityList.h"
#include "quorvent/core/node/ComponentMatchingFamily.h"
#include "quorvent/core/node/IFamily.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/container/PrioritizedList.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::core {

// The entity-component-system runtime: entities under unique names, systems run by ascending priority
// once a frame, and one node list per node class asked for, kept in step with the entities' components.
// Everything may be changed while a frame runs: the walk over systems reads each link as it goes, and
// nodes removed during a frame stay readable until updateComplete.
class Engine {
public:
    using EntityPtr = std::shared_ptr<entity::Entity>;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // At the start of every update, while updating() is still false.
    signals::Signal0 updateStart;
    // At the end of every update, once updating() is false again: the place for work deferred out of a
    // frame.
    signals::Signal0 updateComplete;
    signals::Signal1<EntityPtr> entityAdded;
    signals::Signal1<EntityPtr> entityRemoved;

    // An entity whose name is taken is renamed to the name followed by the first free number.
    void addEntity(EntityPtr entity);
    void removeEntity(EntityPtr entity);
    void removeAllEntities();
    // Not exact: the first entity, in the order they were added, whose name matches once both are lower-cased
    // as the runtime lower-cases text.
    EntityPtr getEntity(std::string_view name, bool exact = true) const;
    const EntityNames& getEntitiesName() const {
        listUnlisted();
        return m_entityNames;
    }
    std::int32_t getEntityQuantity() const { return m_entitiesNumber; }
    // The name followed by the smallest number from 1 that gives a name not in use.
    std::string findNewName(std::string_view name) const;
    // In the order they were added.
    const entity::EntityList& entities() const { return m_entityList; }

    // The same list for as long as the node class is not released.
    template <class NodeT>
    node::NodeList<NodeT>& getNodeList() {
        const auto type = tools::container::classKey<NodeT>();
        if (node::IFamily** found = m_families.get(type)) {
            return static_cast<node::ComponentMatchingFamily<NodeT>&>(**found).nodeList();
        }
        auto family = std::make_unique<node::ComponentMatchingFamily<NodeT>>(m_updating, updateComplete, m_parked);
        auto& list = family->nodeList();
        adoptFamily(type, std::move(family));
        return list;
    }
    // Empties the list (a nodeRemoved per node) and forgets it; the next getNodeList makes a new one. A
    // list released during an update stays valid until the update completes.
    template <class NodeT>
    void releaseNodeList() {
        releaseNodeList(tools::container::classKey<NodeT>());
    }
    void releaseNodeList(tools::container::ClassKey nodeClass);

    // The engine does not own its systems: whoever adds one keeps it alive until it is removed.
    void addSystem(system::System& system, std::int32_t priority);
    void removeSystem(system::System& system);
    void removeAllSystems();
    // The first system in run order that is a T (subclasses count).
    template <class T>
    T* getSystem() const {
        return m_systemList.template get<T>();
    }
    void updateSystemPriority(system::System& system, std::int32_t priority);
    // In run order.
    const tools::container::PrioritizedList<system::System>& systems() const { return m_systemList; }
    void showSystemPriority() const;

    // One frame: updateStart, every system that is not paused, updateComplete.
    void update(double time);
    bool updating() const { return m_updating; }

private:
    using ComponentWiring = signals::Listener<entity::Entity*, tools::container::ClassKey>;
    using NameWiring = signals::Listener<entity::Entity*, std::string>;
    // The engine's listeners on its entities, one each for every engine: they reach the engine through the
    // entity, so an engine that let an entity go, or ended, is not called for it again, not even by a
    // dispatch that began while it held the entity. Made before main and gone after it: no engine may live
    // outside main.
    static const ComponentWiring componentAddedWiring;
    static const ComponentWiring componentRemovedWiring;
    static const NameWiring nameChangedWiring;

    void componentAdded(entity::Entity& entity, tools::container::ClassKey componentClass);
    void componentRemoved(entity::Entity& entity, tools::container::ClassKey componentClass);
    void entityNameChanged(entity::Entity& entity, const std::string& previousName);

    // Entities under a name the count gave, which nobody else can hold, join the names only once a question
    // about the names comes: until then the entity keeps the engine's share.
    bool joinsUnlisted(const entity::Entity& entity) const {
        return entity.countedName() && !m_entityNames.countedNamesMayClash();
    }
    void listUnlisted() const {
        if (m_firstUnlisted != nullptr) {
            listUnlistedNow();
        }
    }
    void listUnlistedNow() const;
    void forgetUnlisted(entity::Entity& entity);

    bool holds(const system::System& system) const;
    void adoptFamily(tools::container::ClassKey nodeClass, std::unique_ptr<node::IFamily> family);
    // Walks the families in the order they were made; a family made during the walk is reached, a
    // released one is skipped. The walk stops when a step returns false.
    template <class Step>
    void forEachFamily(Step step);
    void dropReleasedFamilies();

    entity::EntityList m_entityList;
    // Brought up to date by the first question about the names, const or not.
    mutable EntityNames m_entityNames;
    // Unlisted entities are the last of the list, from this one on.
    mutable entity::Entity* m_firstUnlisted = nullptr;
    // Only speeds up findNewName, which stays a question about the names in use.
    mutable FreeNameNumbers m_freeNumbers;
    std::int32_t m_entitiesNumber = 0;
    tools::container::PrioritizedList<system::System> m_systemList;
    // What nodes removed during an update observe, parked by the families until updateComplete has run.
    std::vector<std::shared_ptr<void>> m_parked;
    tools::container::ClassMap<node::IFamily*> m_families;
    // Owns the families, in the order they were made; a slot is null once its family is released.
    std::vector<std::unique_ptr<node::IFamily>> m_familyOrder;
    // Released while something may still use them; dropped once no walk and no update runs.
    std::vector<std::unique_ptr<node::IFamily>> m_releasedFamilies;
    std::int32_t m_familyWalks = 0;
    bool m_updating = false;
    // The system whose update runs, during an update.
    system::System* m_running = nullptr;
};

} // namespace quorvent::core
