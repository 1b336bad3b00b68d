#pragma once

#include "quorvent/core/node/NodeDescription.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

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
            return fresh();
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
        node.entity = nullptr;
        node.next = nullptr;
        makeFree(node);
    }

    // Frees a node just taken by get and not handed on, as it is: get's next caller sets every field.
    void putBack(NodeT& node) { makeFree(node); }

    // Keeps the node aside as it is; only its previous link changes.
    void cache(NodeT& node) {
        node.previous = m_cacheTail;
        m_cacheTail = &node;
    }

    template <class Function>
    void forEachCached(Function&& function) {
        for (NodeT* node = m_cacheTail; node != nullptr; node = node->previous) {
            function(*node);
        }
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
    // The next node never handed out. Blocks grow twice as large each time, up to a bound, so that nodes
    // made one after another lie side by side in long runs.
    NodeT& fresh() {
        if (m_blockUsed == m_blockSize) {
            m_blockSize = m_blocks.empty() ? firstBlock : std::min(m_blockSize * 2, largestBlock);
            m_blocks.push_back(std::make_unique<NodeT[]>(m_blockSize));
            m_blockUsed = 0;
        }
        return m_blocks.back()[m_blockUsed++];
    }

    void makeFree(NodeT& node) {
        node.previous = m_tail;
        m_tail = &node;
    }

    static constexpr std::size_t firstBlock = 16;
    static constexpr std::size_t largestBlock = 4096;

    const NodeDescription<NodeT>& m_description;
    // Stable addresses; a node lives as long as its family.
    std::vector<std::unique_ptr<NodeT[]>> m_blocks;
    std::size_t m_blockSize = 0;
    std::size_t m_blockUsed = 0;
    NodeT* m_tail = nullptr;
    NodeT* m_cacheTail = nullptr;
};

} // namespace quorvent::core::node
