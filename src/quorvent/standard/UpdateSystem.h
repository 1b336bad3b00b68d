#pragma once

#include "quorvent/core/Engine.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/tools/container/ClassKey.h"

#include <concepts>
#include <vector>

namespace quorvent::standard {

// A node class whose nodes carry their own per-frame behaviour.
template <class NodeT>
concept UpdatableNode = requires(NodeT& node, double time) {
    node.update(time);
};

// Calls update(time) on every node of each registered node class once per engine update, so that
// entities can carry their own per-frame behaviour without a system of their own. Node classes are
// registered while the system is in an engine; leaving the engine forgets them.
class UpdateSystem : public core::system::System {
public:
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;
    // Classes in the order they were registered; nodes from head to tail.
    void update(double time) override;

    // Registering a class twice keeps one registration. Outside an engine: an error, nothing kept.
    template <UpdatableNode NodeT>
    void addNodeType() {
        const auto type = tools::container::classKey<NodeT>();
        if (find(type) != nullptr) {
            return;
        }
        if (m_engine == nullptr) {
            refuseOutsideEngine();
            return;
        }
        m_nodeLists.push_back(Registration{type, &m_engine->getNodeList<NodeT>(), &walk<NodeT>});
    }

    // The engine keeps its node list.
    template <class NodeT>
    void removeNodeType() {
        unregister(tools::container::classKey<NodeT>());
    }

private:
    using Walk = void (*)(void* list, double time);

    struct Registration {
        tools::container::ClassKey type;
        void* list;
        // Null once unregistered during an update; dropped when the update ends.
        Walk walk;
    };

    template <class NodeT>
    static void walk(void* list, double time) {
        // The next link is read after the call: a node leaving the list in its own update keeps its link.
        for (NodeT* node = static_cast<core::node::NodeList<NodeT>*>(list)->head(); node != nullptr;
             node = node->next) {
            node->update(time);
        }
    }

    Registration* find(tools::container::ClassKey type);
    void unregister(tools::container::ClassKey type);
    static void refuseOutsideEngine();

    // A vector rather than a map: registrations may come and go while update walks them.
    std::vector<Registration> m_nodeLists;
    core::Engine* m_engine = nullptr;
    bool m_walking = false;
};

} // namespace quorvent::standard
