#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/tools/container/ClassKey.h"

#include <array>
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
            return filler(*this, node, component.get());
        }
        void clear(NodeT& node) const { clearer(*this, node); }

        // The field's member pointer with its pointee class set aside, read back by plain functions
        // made for that class: every change of an entity's families fills or clears fields, and a
        // std::function call costs about twice as much.
        std::array<std::byte, sizeof(void* NodeT::*)> member{};
        bool (*filler)(const Field&, NodeT&, void*) = nullptr;
        void (*clearer)(const Field&, NodeT&) = nullptr;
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
        return add<C>(field, Field{classKey<C>(), std::move(name), optional, std::nullopt}, &fillPlain<C>);
    }

    template <class Key, class C>
    NodeDescription& narrowed(C* NodeT::*field, std::string name, bool optional) {
        static_assert(std::is_polymorphic_v<Key>, "a cast checks the component's run-time class");
        return add<C>(field, Field{classKey<Key>(), std::move(name), optional, classKey<C>()}, &fillNarrowed<Key, C>);
    }

    template <class C>
    NodeDescription& add(C* NodeT::*field, Field described, bool (*filler)(const Field&, NodeT&, void*)) {
        static_assert(sizeof(field) == sizeof(described.member), "data member pointers differ in size");
        std::memcpy(described.member.data(), &field, sizeof(field));
        described.filler = filler;
        described.clearer = &clearField<C>;
        m_fields.push_back(std::move(described));
        return *this;
    }

    template <class C>
    static C* NodeT::*memberOf(const Field& field) {
        C* NodeT::*member = nullptr;
        std::memcpy(&member, field.member.data(), sizeof(member));
        return member;
    }

    template <class C>
    static bool fillPlain(const Field& field, NodeT& node, void* component) {
        node.*memberOf<C>(field) = static_cast<C*>(component);
        return true;
    }

    template <class Key, class C>
    static bool fillNarrowed(const Field& field, NodeT& node, void* component) {
        auto* narrow = dynamic_cast<C*>(static_cast<Key*>(component));
        if (narrow == nullptr) {
            return false;
        }
        node.*memberOf<C>(field) = narrow;
        return true;
    }

    template <class C>
    static void clearField(const Field& field, NodeT& node) {
        node.*memberOf<C>(field) = nullptr;
    }

    std::vector<Field> m_fields;
};

} // namespace quorvent::core::node
