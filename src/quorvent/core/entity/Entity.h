#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/core/entity/Memberships.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/TextHash.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorvent::core::entity {

using tools::container::ClassKey;

// A named bag of components, at most one per class. A component is any class held by shared pointer;
// each one is kept at the address of the class it is stored under, so get<T>() is a static cast.
//     entity->add(std::make_shared<Position>()).add<Animated>(composed);
//     if (auto position = entity->get<Position>()) { ... }
class Entity : public std::enable_shared_from_this<Entity> {
public:
    // An empty name gives "entity" + the next generated number.
    explicit Entity(std::string_view name = {});
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Links of the engine's entity list.
    Entity* previous = nullptr;
    Entity* next = nullptr;

    // (entity, class the component is stored under), after the component was stored or taken out.
    signals::Signal2<Entity*, ClassKey> componentAdded;
    signals::Signal2<Entity*, ClassKey> componentRemoved;
    // (entity, previous name), after the name changed.
    signals::Signal2<Entity*, std::string> nameChanged;

    // Names the entity after it was taken from the pool; an empty name gives the next generated one.
    Entity& init(std::string_view name = {});
    // A generated name is written out on its first read.
    const std::string& name() const {
        if (!m_nameWritten) {
            writeGeneratedName();
        }
        return m_name;
    }
    // The name's hash (hashName), kept with it so that the engine hashes no name twice.
    std::size_t nameHash() const { return m_nameHash; }
    // Names of the generated form ("entity" and a whole 32-bit number, written as the runtime writes it)
    // hash from their number, every other name from its text.
    static std::size_t hashName(std::string_view name);
    // Whether names of that hash are of the generated form: two such names are equal when their hashes
    // are.
    static bool hashTellsName(std::size_t hash) { return (hash & ~std::size_t{UINT32_MAX}) == numberedHashes; }
    // Stores the value as it is, the empty string included.
    const std::string& set_name(std::string_view value);

    // Stores the component under its runtime class, or under K when it is a K (subclasses count). A
    // component already stored under that class is removed first, with its componentRemoved.
    template <class K = void, class C>
    Entity& add(std::shared_ptr<C> component) {
        static_assert(!std::is_const_v<C>, "components are shared for writing");
        if (component == nullptr) {
            refuseNullComponent();
            return *this;
        }
        if constexpr (std::is_void_v<K>) {
            const ClassKey type = tools::container::classKeyOf(*component);
            return store(type, atRuntimeClass(std::move(component)));
        } else if constexpr (std::is_convertible_v<C*, K*>) {
            return store(tools::container::classKey<K>(), std::shared_ptr<K>(std::move(component)));
        } else if constexpr (std::is_polymorphic_v<C> && std::is_polymorphic_v<K>) {
            if (auto asKey = std::dynamic_pointer_cast<K>(component)) {
                return store(tools::container::classKey<K>(), std::move(asKey));
            }
            const ClassKey type = tools::container::classKeyOf(*component);
            return store(type, atRuntimeClass(std::move(component)));
        } else {
            const ClassKey type = tools::container::classKeyOf(*component);
            return store(type, atRuntimeClass(std::move(component)));
        }
    }

    // The component stored under exactly T, or null.
    template <class T>
    std::shared_ptr<T> get() const {
        const auto* found = find(tools::container::classKey<T>());
        return found == nullptr ? nullptr : std::static_pointer_cast<T>(*found);
    }
    template <class T>
    bool has() const {
        return has(tools::container::classKey<T>());
    }
    // The removed component, or null when none was stored under T (then nothing is dispatched).
    template <class T>
    std::shared_ptr<T> remove() {
        return std::static_pointer_cast<T>(remove(tools::container::classKey<T>()));
    }

    // By class key, for code that only knows the class at run time. A found component points at the
    // object of the key class.
    const std::shared_ptr<void>* find(ClassKey type) const {
        for (const Stored& stored : m_components) {
            if (stored.type == type) {
                return &stored.component;
            }
        }
        return nullptr;
    }
    bool has(ClassKey type) const { return find(type) != nullptr; }
    // While componentRemoved dispatches: the component just removed under that class; else null.
    const std::shared_ptr<void>* leaving(ClassKey type) const {
        return m_leaving.has_value() && m_leaving->type == type ? m_leaving->component : nullptr;
    }
    std::shared_ptr<void> remove(ClassKey type);

    // Same unspecified order in both.
    std::vector<std::shared_ptr<void>> getComponents() const;
    std::vector<ClassKey> getComponentClasses() const;

    // Readies the entity for the pool: cuts every listener and drops the components, telling nobody.
    // The name stays. Take the entity out of its engine first.
    void release();

    // The engine holding the entity, or null.
    Engine* engine() const { return m_engine; }

    // Kept by the node lists of the families holding the entity.
    Memberships& memberships() { return m_memberships; }

private:
    friend class quorvent::core::Engine;
    friend class quorvent::core::EntityNames;

    template <class C>
    static std::shared_ptr<void> atRuntimeClass(std::shared_ptr<C>&& component) {
        if constexpr (std::is_polymorphic_v<C>) {
            void* const address = dynamic_cast<void*>(component.get());
            return std::shared_ptr<void>(std::move(component), address);
        } else {
            return std::move(component);
        }
    }

    // Keeps the entity alive while one of its changes dispatches, and notes the engine that hears it
    // (store, remove and set_name nest).
    class Change;

    Entity& store(ClassKey type, std::shared_ptr<void> component);
    void append(ClassKey type, std::shared_ptr<void>&& component);
    void refuseNullComponent() const;
    // A share of this entity while listeners run that might drop its last other owner; else null.
    std::shared_ptr<Entity> keptWhileHeard() const;
    // Called by the engine letting the entity go: during a change its share stays until the change ends.
    void leaveEngine();
    // The engine that held the entity when the innermost change under way began, while it still holds it;
    // else null. Only that engine hears the change: not one that let the entity go meanwhile, nor one the
    // entity joined meanwhile (which met it as it then was).
    Engine* engineHearingChange() const { return m_changeEngine == m_engine ? m_engine : nullptr; }

    // The upper half of the hashes of the names of the generated form; no other name's hash has it.
    static constexpr std::size_t numberedHashes = std::size_t{0x9e3779b9} << 32;
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "hashes of names are 64-bit");

    void writeGeneratedName() const;
    // Whether the name is the count's and the count never came round: no other entity holds it unless
    // it was set by hand.
    bool countedName() const { return m_nameCounted; }
    // The hash of the name the count gave the entity, whatever it is named now.
    std::size_t countedHash() const;

    static std::int32_t nameCount;
    // Once the count came round, generated names may repeat.
    static bool nameCountCameRound;

    struct Stored {
        ClassKey type;
        std::shared_ptr<void> component;
    };

    // Until it is read, a generated name is its number alone (m_nameWritten false).
    mutable std::string m_name;
    std::size_t m_nameHash;
    std::int32_t m_nameNumber = 0;
    mutable bool m_nameWritten = true;
    bool m_nameCounted = false;
    // An entity holds a few components: a search along them beats hashing, and the room stays for the
    // entity's next life out of the pool.
    std::vector<Stored> m_components;
    Engine* m_engine = nullptr;
    // The engine's share while the entity's counted name is not yet in the engine's names, which then
    // hold the share.
    std::shared_ptr<Entity> m_unlistedShare;
    // Where the entity stands in its engine's names (the entry, in registration order, and the index's
    // slot), so that leaving and renaming search nothing.
    std::uint32_t m_nameEntry = UINT32_MAX;
    std::uint32_t m_nameSlot = UINT32_MAX;
    Memberships m_memberships;
    struct Leaving {
        ClassKey type;
        const std::shared_ptr<void>* component;
    };
    std::optional<Leaving> m_leaving;
    // Changes under way. While the entity is in an engine, the engine's share keeps it through a change,
    // unless a listener takes it out: then that share moves here until the outermost change ends.
    std::uint32_t m_changes = 0;
    std::shared_ptr<Entity> m_keptThroughChange;
    Engine* m_changeEngine = nullptr;
};

} // namespace quorvent::core::entity
