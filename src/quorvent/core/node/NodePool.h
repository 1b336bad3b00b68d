#pragma once

#include "quorvent/core/node/NodeDescription.h"

#include <deque>

namespace quorvent::core::node {

// The nodes of one family: it makes them, keeps them all, and hands out the free ones again. Nodes
// removed during an engine update wait in a cache until the update completes, untouched, so whoever
// still holds one can read it.
template <class NodeT>
class NodePool {
public:
    explicit NodePool(const NodeDescription<NodeT>& description) : m_description(description) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // A free node, else a new one; its previous link is null.
    NodeT& get() {
        if (m_tail == nullptr) {
            return m_nodes.emplace_back();
        }
        NodeT* node = m_tail;
        m_tail = node->previous;
        node->previous = nullptr;
        return *node;
    }

    // Clears the component fields, the entity and the next link, and frees the node.
    void dispose(NodeT& node) {
        for (const auto& field : m_description.fields()) {
            field.clear(node);
        }
        node.entity.reset();
        node.next = nullptr;
        makeFree(node);
    }

    // Keeps the node aside as it is; only its previous link changes.
    void cache(NodeT& node) {
        node.previous = m_cacheTail;
        m_cacheTail = &node;
    }

    // Frees the cached nodes, top first. Their fields stay until the node is filled again.
    void releaseCache() {
        while (m_cacheTail != nullptr) {
            NodeT* node = m_cacheTail;
            m_cacheTail = node->previous;
            node->next = nullptr;
            makeFree(*node);
        }
    }

private:
    void makeFree(NodeT& node) {
        node.previous = m_tail;
        m_tail = &node;
    }

    const NodeDescription<NodeT>& m_description;
    // Stable addresses; a node lives as long as its family.
    std::deque<NodeT> m_nodes;
    NodeT* m_tail = nullptr;
    NodeT* m_cacheTail = nullptr;
};

} // namespace quorvent::core::node
