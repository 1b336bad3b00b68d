#pragma once

#include <concepts>

namespace quorvent::tools::container {

// Walks an intrusive list through its nodes' `next` links, reading each link at the moment it steps:
// a node removed from its list after it was returned keeps its `next`, so the walk goes on with its
// former successor, and nodes appended during the walk are reached.
template <class Node>
requires requires(Node& node) {
    { node.next } -> std::convertible_to<Node*>;
}
class GenericListIterator {
public:
    explicit GenericListIterator(Node* first) : m_first(first) {}

    bool hasNext() const { return following() != nullptr; }

    // The next node, or null once the end has been reached.
    Node* next() {
        m_previous = following();
        m_started = true;
        return m_previous;
    }

private:
    Node* following() const {
        if (!m_started) {
            return m_first;
        }
        return m_previous == nullptr ? nullptr : m_previous->next;
    }

    Node* m_first;
    Node* m_previous = nullptr;
    bool m_started = false;
};

} // namespace quorvent::tools::container
