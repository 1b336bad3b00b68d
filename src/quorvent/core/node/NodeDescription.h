#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/ClassKey.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvent::core::node {

using tools::container::ClassKey;
using tools::container::classKey;

// The component fields of a node class: which component class fills which field, under which name,
// whether the entity may lack it, and whether the component must also be of a narrower class.
template <class NodeT>
class NodeDescription {
public:
    struct Field {
        ClassKey componentClass;
        std::string name;
        bool optional;
        // The class the component must also be an instance of, when the field is narrower.
        std::optional<ClassKey> castClass;

        // Stores a component kept at the address of componentClass; false when it fails the cast.
        bool fill(NodeT& node, const std::shared_ptr<void>& component) const {
            void* const value = narrow == nullptr ? component.get() : narrow(component.get());
            place(node, value);
            return value != nullptr;
        }
        void clear(NodeT& node) const { place(node, nullptr); }

        // Where the field lies in the node, written in place: every change of an entity's families fills
        // or clears fields, and a call per field cost several times the store. A field is a plain
        // pointer, and on our targets every object pointer is its address.
        std::size_t offset = 0;
        // For a narrowed field: the component as the field's class, or null when it is not one.
        void* (*narrow)(void*) = nullptr;

    private:
        void place(NodeT& node, void* value) const {
            std::memcpy(reinterpret_cast<std::byte*>(&node) + offset, &value, sizeof(value));
        }
    };

    // The description of NodeT, built once from NodeT::describe().
    static const NodeDescription& of() {
        static const NodeDescription description = NodeT::describe();
        return description;
    }

    // A required component stored under C.
    template <class C>
    NodeDescription& component(C* NodeT::*field, std::string name) {
        return plain(field, std::move(name), false);
    }
    // A component the entity may lack; the field is then null.
    template <class C>
    NodeDescription& optional(C* NodeT::*field, std::string name) {
        return plain(field, std::move(name), true);
    }
    // A required component stored under Key that must also be a C.
    template <class Key, class C>
    NodeDescription& cast(C* NodeT::*field, std::string name) {
        return narrowed<Key>(field, std::move(name), false);
    }
    // An optional component stored under Key; the field stays null when it is not a C.
    template <class Key, class C>
    NodeDescription& optionalCast(C* NodeT::*field, std::string name) {
        return narrowed<Key>(field, std::move(name), true);
    }

    const std::vector<Field>& fields() const { return m_fields; }

    // The field filled by the component stored under that class, or null.
    const Field* find(ClassKey componentClass) const {
        for (const Field& field : m_fields) {
            if (field.componentClass == componentClass) {
                return &field;
            }
        }
        return nullptr;
    }

    // Adds shares of the entity and of the components a node of it observes (one just being removed
    // included), for whoever must keep such a node readable after the entity lets go of them.
    void keep(const entity::Entity& entity, std::vector<std::shared_ptr<void>>& shares) const {
        shares.push_back(std::const_pointer_cast<entity::Entity>(entity.shared_from_this()));
        for (const Field& field : m_fields) {
            const auto* component = entity.find(field.componentClass);
            if (component == nullptr) {
                component = entity.leaving(field.componentClass);
            }
            if (component != nullptr) {
                shares.push_back(*component);
            }
        }
    }

private:
    template <class C>
    NodeDescription& plain(C* NodeT::*field, std::string name, bool optional) {
        return add(field, Field{classKey<C>(), std::move(name), optional, std::nullopt});
    }

    template <class Key, class C>
    NodeDescription& narrowed(C* NodeT::*field, std::string name, bool optional) {
        static_assert(std::is_polymorphic_v<Key>, "a cast checks the component's run-time class");
        Field described{classKey<Key>(), std::move(name), optional, classKey<C>()};
        described.narrow = &narrowTo<Key, C>;
        return add(field, std::move(described));
    }

    template <class C>
    NodeDescription& add(C* NodeT::*field, Field described) {
        static_assert(sizeof(C*) == sizeof(void*) && alignof(C*) == alignof(void*), "fields are plain pointers");
        const NodeT probe{};
        described.offset = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&(probe.*field)) -
                                                    reinterpret_cast<const std::byte*>(&probe));
        m_fields.push_back(std::move(described));
        return *this;
    }

    template <class Key, class C>
    static void* narrowTo(void* component) {
        return dynamic_cast<C*>(static_cast<Key*>(component));
    }

    std::vector<Field> m_fields;
};

} // namespace quorvent::core::node
