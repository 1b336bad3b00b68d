#pragma once

#include "quorvent/core/Engine.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Listener.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace quorvent::core::system {

// A system that calls a node function for every node of one node class on each update, and, while it is
// in an engine, a function for each node that joins or leaves the list:
//     class MoveSystem : public ListIteratingSystem<MoveNode> {
//     public:
//       MoveSystem() : ListIteratingSystem(&MoveSystem::updateNode, &MoveSystem::nodeAdded) {}
//     private:
//       void updateNode(MoveNode& node, double time);
//       void nodeAdded(MoveNode& node);
//     };
// Named through nodeUpdate, the node function is known when the walk is compiled and is inlined into
// it, for lists walked every frame; the plain member pointer costs a call per node:
//       MoveSystem() : ListIteratingSystem(nodeUpdate<&MoveSystem::updateNode>, &MoveSystem::nodeAdded) {}
// A subclass that overrides addToEngine or removeFromEngine calls the base one.
template <class NodeT>
class ListIteratingSystem : public System {
public:
    void update(double time) override {
        if (m_walk != nullptr && m_nodeList != nullptr) {
            m_walk(*this, *m_nodeList, time);
        }
    }

    void addToEngine(Engine& engine) override {
        m_nodeList = &engine.getNodeList<NodeT>();
        if (m_nodeAddedFunction) {
            for (NodeT* node = m_nodeList->head(); node != nullptr; node = node->next) {
                m_nodeAddedFunction(*node);
            }
            m_nodeList->nodeAdded.add(m_onNodeAdded);
        }
        if (m_nodeRemovedFunction) {
            m_nodeList->nodeRemoved.add(m_onNodeRemoved);
        }
    }

    void removeFromEngine(Engine&) override {
        if (m_nodeList == nullptr) {
            return;
        }
        if (m_nodeAddedFunction) {
            m_nodeList->nodeAdded.remove(m_onNodeAdded);
        }
        if (m_nodeRemovedFunction) {
            for (NodeT* node = m_nodeList->head(); node != nullptr; node = node->next) {
                m_nodeRemovedFunction(*node);
            }
            m_nodeList->nodeRemoved.remove(m_onNodeRemoved);
        }
        m_nodeList = nullptr;
    }

protected:
    // The class a node function is a member of.
    template <class Member>
    struct MemberOf;
    template <class Self>
    struct MemberOf<void (Self::*)(NodeT&, double)> {
        using Class = Self;
    };

    // The node function Function, a member of the subclass, as a type: see nodeUpdate.
    template <auto Function>
    struct NodeUpdateOf {};
    template <auto Function>
    static constexpr NodeUpdateOf<Function> nodeUpdate{};

    // Member functions of the subclass Self; the added and removed ones may be null.
    template <class Self>
    explicit ListIteratingSystem(void (Self::*update)(NodeT&, double), void (Self::*nodeAdded)(NodeT&) = nullptr,
                                 void (Self::*nodeRemoved)(NodeT&) = nullptr) {
        // Kept as a member of this base (Self derives from it).
        m_nodeUpdate = static_cast<NodeUpdate>(update);
        if (m_nodeUpdate != nullptr) {
            m_walk = &ListIteratingSystem::walkCalling;
        }
        bindAll<Self>(nodeAdded, nodeRemoved);
    }

    template <auto Function, class Self = typename MemberOf<decltype(Function)>::Class>
    explicit ListIteratingSystem(NodeUpdateOf<Function>, void (Self::*nodeAdded)(NodeT&) = nullptr,
                                 void (Self::*nodeRemoved)(NodeT&) = nullptr) {
        m_walk = &ListIteratingSystem::walkInlined<Self, Function>;
        bindAll<Self>(nodeAdded, nodeRemoved);
    }

    // Without a node update function: a system that only follows nodes coming and going.
    template <class Self>
    ListIteratingSystem(std::nullptr_t, void (Self::*nodeAdded)(NodeT&), void (Self::*nodeRemoved)(NodeT&) = nullptr)
        : ListIteratingSystem(static_cast<void (Self::*)(NodeT&, double)>(nullptr), nodeAdded, nodeRemoved) {}

    // The list walked, while the system is in an engine; null otherwise.
    node::NodeList<NodeT>* nodeList() const { return m_nodeList; }

private:
    using Walk = void (*)(ListIteratingSystem&, node::NodeList<NodeT>&, double);

    static void walkCalling(ListIteratingSystem& system, node::NodeList<NodeT>& list, double time) {
        list.forEach([&](NodeT& node) { (system.*system.m_nodeUpdate)(node, time); });
    }

    template <class Self, auto Function>
    static void walkInlined(ListIteratingSystem& system, node::NodeList<NodeT>& list, double time) {
        auto& self = static_cast<Self&>(system);
        list.forEach([&](NodeT& node) { (self.*Function)(node, time); });
    }

    template <class Self>
    void bindAll(void (Self::*nodeAdded)(NodeT&), void (Self::*nodeRemoved)(NodeT&)) {
        static_assert(std::is_base_of_v<ListIteratingSystem, Self>, "node functions are members of the system");
        m_nodeAddedFunction = bind<Self>(nodeAdded);
        m_nodeRemovedFunction = bind<Self>(nodeRemoved);
    }

    template <class Self>
    std::function<void(NodeT&)> bind(void (Self::*function)(NodeT&)) {
        if (function == nullptr) {
            return nullptr;
        }
        return [this, function](NodeT& node) { (static_cast<Self*>(this)->*function)(node); };
    }

    using NodeUpdate = void (ListIteratingSystem::*)(NodeT&, double);

    NodeUpdate m_nodeUpdate = nullptr;
    Walk m_walk = nullptr;
    std::function<void(NodeT&)> m_nodeAddedFunction;
    std::function<void(NodeT&)> m_nodeRemovedFunction;
    signals::Listener<NodeT*> m_onNodeAdded{[this](NodeT* node) { m_nodeAddedFunction(*node); }};
    signals::Listener<NodeT*> m_onNodeRemoved{[this](NodeT* node) { m_nodeRemovedFunction(*node); }};
    node::NodeList<NodeT>* m_nodeList = nullptr;
};

} // namespace quorvent::core::system
