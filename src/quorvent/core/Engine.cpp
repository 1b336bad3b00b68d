#include "quorvent/core/Engine.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/StringCase.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace quorvent::core {

using entity::Entity;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using system::System;
using tools::container::ClassKey;

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names compared as the runtime lower-cases them; ASCII names, the usual ones, without a copy.
class NameIgnoringCase {
public:
    explicit NameIgnoringCase(std::string_view name) : m_name(name), m_ascii(isAscii(name)) {}

    bool matches(std::string_view other) {
        // Equal once ASCII letters are folded: equal once lower-cased, whatever else they hold.
        if (std::ranges::equal(m_name, other, {}, lowerAscii, lowerAscii)) {
            return true;
        }
        if (m_ascii && isAscii(other)) {
            return false;
        }
        if (!m_lower) {
            m_lower = platform::ecma::toLowerCase(m_name);
        }
        return platform::ecma::toLowerCase(other) == *m_lower;
    }

private:
    std::string_view m_name;
    bool m_ascii;
    std::optional<std::string> m_lower;
};

// The runtime's default text of an object: "[object " + its class's short name + "]".
std::string objectText(const System& system) {
    const std::string& dotted = tools::container::classKeyOf(system).name();
    return "[object " + dotted.substr(dotted.rfind('.') + 1) + "]";
}

} // namespace

template <class Step>
void Engine::forEachFamily(Step step) {
    ++m_familyWalks;
    // By index: a family made by a listener during the walk is appended.
    for (std::size_t at = 0; at < m_familyOrder.size(); ++at) {
        node::IFamily* family = m_familyOrder[at].get();
        if (family != nullptr && !step(*family)) {
            break;
        }
    }
    --m_familyWalks;
    dropReleasedFamilies();
}

const Engine::ComponentWiring Engine::componentAddedWiring([](Entity* entity, ClassKey type) {
    if (Engine* const engine = entity->engineHearingChange()) {
        engine->componentAdded(*entity, type);
    }
});

const Engine::ComponentWiring Engine::componentRemovedWiring([](Entity* entity, ClassKey type) {
    if (Engine* const engine = entity->engineHearingChange()) {
        engine->componentRemoved(*entity, type);
    }
});

const Engine::NameWiring Engine::nameChangedWiring([](Entity* entity, const std::string& previous) {
    if (Engine* const engine = entity->engineHearingChange()) {
        engine->entityNameChanged(*entity, previous);
    }
});

Engine::~Engine() {
    // The names hold the engine's shares, dropped last.
    listUnlisted();
    // Entities kept by others must not call back into a dead engine.
    for (Entity* entity = m_entityList.head(); entity != nullptr; entity = entity->next) {
        entity->componentAdded.remove(componentAddedWiring);
        entity->componentRemoved.remove(componentRemovedWiring);
        entity->nameChanged.remove(nameChangedWiring);
        entity->leaveEngine();
    }
    m_entityList.removeAll();
}

void Engine::addEntity(EntityPtr entity) {
    if (entity == nullptr) {
        Monitoring::log(Criticality::warning, "Can't add a null entity.", "engine");
        return;
    }
    if (entity->m_engine != nullptr) {
        Monitoring::log(Criticality::warning,
                        formatText("Can't add the entity \"{}\", it is already in an engine.", entity->name()),
                        "engine");
        return;
    }
    if (joinsUnlisted(*entity)) {
        entity->m_unlistedShare = entity;
        if (m_firstUnlisted == nullptr) {
            m_firstUnlisted = entity.get();
        }
    } else {
        listUnlisted();
        if (!m_entityNames.add(entity)) {
            const std::string usedName = entity->name();
            entity->set_name(findNewName(usedName));
            Monitoring::log(
                Criticality::info,
                formatText("The entity name \"{}\" is already used by another entity, name changed to \"{}\".",
                           usedName, entity->name()),
                "engine");
            m_entityNames.add(entity);
        }
    }
    ++m_entitiesNumber;
    m_entityList.add(*entity);
    entity->m_engine = this;
    // Registered on every entity that joins, removed from every one that leaves.
    entity->componentAdded.addKept(componentAddedWiring);
    entity->componentRemoved.addKept(componentRemovedWiring);
    entity->nameChanged.addKept(nameChangedWiring);
    Entity& added = *entity;
    forEachFamily([&](node::IFamily& family) {
        // A listener of an earlier family may have taken the entity out again.
        if (added.m_engine != this) {
            return false;
        }
        family.newEntity(added);
        return true;
    });
    if (added.m_engine == this) {
        entityAdded.dispatch(entity);
    }
}

void Engine::removeEntity(EntityPtr entity) {
    if (entity == nullptr || entity->m_engine != this) {
        Monitoring::log(Criticality::warning,
                        formatText("Can't remove the entity \"{}\", it is not in this engine.",
                                   entity == nullptr ? std::string("null") : entity->name()),
                        "engine");
        return;
    }
    entity->leaveEngine();
    entity->componentAdded.remove(componentAddedWiring);
    entity->componentRemoved.remove(componentRemovedWiring);
    entity->nameChanged.remove(nameChangedWiring);
    forEachFamily([&](node::IFamily& family) {
        family.removeEntity(*entity);
        return true;
    });
    if (entity->m_unlistedShare != nullptr) {
        forgetUnlisted(*entity);
    } else if (m_entityNames.remove(*entity) != nullptr) {
        // The name is read only when a number may be freed: a generated one is not written until then.
        if (m_freeNumbers.numbering()) {
            m_freeNumbers.release(entity->name());
        }
    } else {
        // Taken out by a listener that heard its renaming before this engine did. The name it is still
        // registered under is gone from the entity, so that name's number stays taken.
        m_entityNames.removeUnderAnyName(*entity);
    }
    m_entityList.remove(*entity);
    --m_entitiesNumber;
    entityRemoved.dispatch(entity);
}

void Engine::removeAllEntities() {
    while (Entity* first = m_entityList.head()) {
        removeEntity(first->shared_from_this());
    }
}

Engine::EntityPtr Engine::getEntity(std::string_view name, bool exact) const {
    if (exact) {
        listUnlisted();
        const EntityPtr* found = m_entityNames.find(name);
        return found == nullptr ? nullptr : *found;
    }
    NameIgnoringCase sought(name);
    for (Entity* entity = m_entityList.head(); entity != nullptr; entity = entity->next) {
        if (sought.matches(entity->name())) {
            return entity->shared_from_this();
        }
    }
    return nullptr;
}

std::string Engine::findNewName(std::string_view name) const {
    listUnlisted();
    return m_freeNumbers.newName(name,
                                 [this](const std::string& candidate) { return m_entityNames.contains(candidate); });
}

void Engine::componentAdded(Entity& entity, ClassKey componentClass) {
    forEachFamily([&](node::IFamily& family) {
        if (entity.m_engine != this) {
            return false;
        }
        family.componentAddedToEntity(entity, componentClass);
        return true;
    });
}

void Engine::componentRemoved(Entity& entity, ClassKey componentClass) {
    forEachFamily([&](node::IFamily& family) {
        if (entity.m_engine != this) {
            return false;
        }
        family.componentRemovedFromEntity(entity, componentClass);
        return true;
    });
}

void Engine::entityNameChanged(Entity& entity, const std::string& previousName) {
    listUnlisted();
    // The entity's entry is known by the previous name's hash and the entity itself. This also ends the
    // nested call made by the second renaming below.
    const std::size_t previousHash = Entity::hashName(previousName);
    if (!m_entityNames.holds(entity, previousHash)) {
        return;
    }
    if (const EntityPtr* holder = m_entityNames.find(entity.name(), entity.nameHash());
        holder != nullptr && holder->get() != &entity) {
        entity.set_name(findNewName(entity.name()));
    }
    m_freeNumbers.release(previousName);
    // Found again by the previous hash: a renaming nested in the one above may have moved the entry
    // already, and then it stands under the current name.
    m_entityNames.rename(entity, previousHash);
}

void Engine::listUnlistedNow() const {
    // Under the name the count gave: a renaming the engine has not heard yet is carried when it hears it.
    for (Entity* entity = m_firstUnlisted; entity != nullptr; entity = entity->next) {
        m_entityNames.addCounted(std::move(entity->m_unlistedShare), entity->countedHash());
    }
    m_firstUnlisted = nullptr;
}

void Engine::forgetUnlisted(Entity& entity) {
    if (m_firstUnlisted == &entity) {
        m_firstUnlisted = entity.next;
    }
    // A renaming the engine has not heard leaves the counted name's number taken, as for a listed entity.
    if (m_freeNumbers.numbering() && entity.nameHash() == entity.countedHash()) {
        m_freeNumbers.release(entity.name());
    }
    entity.m_unlistedShare.reset();
}

void Engine::adoptFamily(ClassKey nodeClass, std::unique_ptr<node::IFamily> family) {
    node::IFamily& adopted = *family;
    m_families.set(nodeClass, &adopted);
    m_familyOrder.push_back(std::move(family));
    // Entities added meanwhile meet the family through addEntity; removed ones are skipped.
    std::vector<EntityPtr> present;
    present.reserve(static_cast<std::size_t>(m_entitiesNumber));
    for (Entity* entity = m_entityList.head(); entity != nullptr; entity = entity->next) {
        present.push_back(entity->shared_from_this());
    }
    ++m_familyWalks;
    for (const EntityPtr& entity : present) {
        if (entity->m_engine == this) {
            adopted.newEntity(*entity);
        }
    }
    --m_familyWalks;
    dropReleasedFamilies();
}

void Engine::releaseNodeList(ClassKey nodeClass) {
    node::IFamily** found = m_families.get(nodeClass);
    if (found == nullptr) {
        return;
    }
    node::IFamily* family = *found;
    m_families.remove(nodeClass);
    auto owner = std::ranges::find_if(m_familyOrder, [family](const auto& owned) { return owned.get() == family; });
    m_releasedFamilies.push_back(std::move(*owner));
    ++m_familyWalks;
    family->cleanUp();
    --m_familyWalks;
    dropReleasedFamilies();
}

void Engine::dropReleasedFamilies() {
    if (m_releasedFamilies.empty() || m_familyWalks > 0 || m_updating) {
        return;
    }
    std::erase(m_familyOrder, nullptr);
    m_releasedFamilies.clear();
}

bool Engine::holds(const System& system) const {
    for (const System* held = m_systemList.head(); held != nullptr; held = held->next) {
        if (held == &system) {
            return true;
        }
    }
    return false;
}

void Engine::addSystem(System& system, std::int32_t priority) {
    if (holds(system)) {
        Monitoring::log(Criticality::warning,
                        formatText("Can't add the system {}, it is already in the engine.", objectText(system)),
                        "engine");
        return;
    }
    system.priority = priority;
    system.addToEngine(*this);
    m_systemList.add(system);
}

void Engine::removeSystem(System& system) {
    if (!holds(system)) {
        Monitoring::log(Criticality::warning,
                        formatText("Can't remove the system {}, it is not in the engine.", objectText(system)),
                        "engine");
        return;
    }
    m_systemList.remove(system);
    // The running system may have left the list already; its frozen link must not lead the walk here.
    if (m_running != nullptr && m_running->next == &system) {
        m_running->next = system.next;
    }
    system.removeFromEngine(*this);
}

void Engine::removeAllSystems() {
    while (System* first = m_systemList.head()) {
        m_systemList.remove(*first);
        first->previous = nullptr;
        first->next = nullptr;
        first->removeFromEngine(*this);
    }
}

void Engine::updateSystemPriority(System& system, std::int32_t priority) {
    if (!holds(system)) {
        Monitoring::log(
            Criticality::warning,
            formatText("Can't change the priority of the system {}, it is not in the engine.", objectText(system)),
            "engine");
        return;
    }
    m_systemList.changePriority(system, priority);
}

void Engine::showSystemPriority() const {
    for (const System* system = m_systemList.head(); system != nullptr; system = system->next) {
        Monitoring::log(Criticality::debug,
                        formatText("{} have a priority of : {}", objectText(*system), system->priority), "d");
    }
}

void Engine::update(double time) {
    updateStart.dispatch();
    m_updating = true;
    // Each link is read after the system's update: systems added, removed or moved meanwhile are met
    // where their links now put them.
    System* const outerRunning = m_running;
    for (m_running = m_systemList.head(); m_running != nullptr; m_running = m_running->next) {
        if (!m_running->isPaused()) {
            m_running->update(time);
        }
    }
    m_running = outerRunning;
    m_updating = false;
    updateComplete.dispatch();
    // Keeps its capacity, so parking reaches no heap once running.
    m_parked.clear();
    dropReleasedFamilies();
}

} // namespace quorvent::core
