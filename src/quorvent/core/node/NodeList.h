#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/core/entity/Memberships.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/container/GenericListIterator.h"
#include "quorvent/tools/container/PlaceTable.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace quorvent::core::node {

// The live list of the nodes of one node class, linked through the nodes' own previous and next:
//     for (MoveNode* node = list.head(); node != nullptr; node = node->next) { ... }
// A removed node keeps its links, so a walk standing on it goes on with its former successor; nodes
// appended during a walk are reached. forEach walks the same order from an array of the nodes, with no
// link to wait for between one node and the next. Comparisons take two nodes and return a negative
// number when the first belongs before the second, zero when either order will do, a positive one when
// it belongs after.
template <class NodeT>
class NodeList {
public:
    NodeList() = default;
    // A family's list, whose nodes all have an entity: each node's place is kept on its entity, among
    // the entity's memberships, where joining and leaving the family look anyway.
    explicit NodeList(entity::Memberships::Family family) : m_family(family) {}
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    signals::Signal1<NodeT*> nodeAdded;
    signals::Signal1<NodeT*> nodeRemoved;

    NodeT* head() const { return m_head; }
    NodeT* tail() const { return m_tail; }
    bool empty() const { return m_head == nullptr; }

    void add(NodeT& node) {
        node.previous = m_tail;
        node.next = nullptr;
        if (m_tail == nullptr) {
            m_head = &node;
        } else {
            m_tail->next = &node;
        }
        m_tail = &node;
        setPlace(node, m_order.size());
        m_order.push_back(&node);
        nodeAdded.dispatch(&node);
    }

    void remove(NodeT& node) {
        unlink(node);
        forget(node);
        nodeRemoved.dispatch(&node);
    }

    // For a family's list: removes the node of the entity's membership the family just found, and ends it.
    void removeMember(NodeT& node, entity::Memberships::Membership& membership) {
        unlink(node);
        entity::Memberships::end(membership);
        leavePlace(membership.place);
        nodeRemoved.dispatch(&node);
    }

    // Calls the function with every node, head to tail. A node that leaves before the walk reaches it
    // is skipped, nodes added meanwhile are reached, and after a sort the walk goes on from the same
    // position in the new order.
    template <class Function>
    void forEach(Function&& function) {
        const Walking walking(*this);
        for (std::size_t at = 0; at < m_order.size(); ++at) {
            if (NodeT* node = m_order[at]) {
                function(*node);
            }
        }
    }

    // Empties the list from the head, clearing each node's links before its nodeRemoved.
    void removeAll() {
        while (m_head != nullptr) {
            NodeT* node = m_head;
            m_head = node->next;
            node->previous = nullptr;
            node->next = nullptr;
            forget(*node);
            nodeRemoved.dispatch(node);
        }
        m_tail = nullptr;
    }

    tools::container::GenericListIterator<NodeT> iterator() const {
        return tools::container::GenericListIterator<NodeT>(m_head);
    }

    // Exchanges the places of two nodes of this list. No signal.
    void swap(NodeT& first, NodeT& second) {
        if (&first == &second) {
            return;
        }
        if (second.next == &first) {
            return swap(second, first);
        }
        NodeT* beforeFirst = first.previous;
        NodeT* afterSecond = second.next;
        if (first.next == &second) {
            // Adjacent: first, second becomes second, first.
            second.previous = beforeFirst;
            second.next = &first;
            first.previous = &second;
            first.next = afterSecond;
        } else {
            std::swap(first.previous, second.previous);
            std::swap(first.next, second.next);
        }
        relink(first);
        relink(second);
        const std::size_t firstPlace = placeOf(first);
        const std::size_t secondPlace = placeOf(second);
        std::swap(m_order[firstPlace], m_order[secondPlace]);
        setPlace(first, secondPlace);
        setPlace(second, firstPlace);
    }

    // Stable, in place, no allocation: one comparison per node on a list already in order.
    template <class Compare>
    void insertionSort(Compare compare) {
        if (m_head == m_tail) {
            return;
        }
        bool moved = false;
        NodeT* following = nullptr;
        for (NodeT* node = m_head->next; node != nullptr; node = following) {
            following = node->next;
            NodeT* other = node->previous;
            while (other != nullptr && compare(node, other) < 0) {
                other = other->previous;
            }
            if (other == node->previous) {
                continue;
            }
            unlink(*node);
            if (other == nullptr) {
                linkAsHead(*node);
            } else {
                linkAfter(*other, *node);
            }
            moved = true;
        }
        if (moved) {
            reorder();
        }
    }

    // Stable, in at most n log n comparisons whatever the order, and one pass over a list already in
    // order. Uses an array of the nodes, kept for the next sort.
    template <class Compare>
    void stableSort(Compare compare) {
        if (m_head == m_tail) {
            return;
        }
        m_runs.clear();
        bool inOrder = true;
        for (NodeT* node = m_head; node != nullptr; node = node->next) {
            inOrder = inOrder && (m_runs.empty() || compare(m_runs.back(), node) <= 0);
            m_runs.push_back(node);
        }
        if (inOrder) {
            return;
        }
        std::stable_sort(m_runs.begin(), m_runs.end(),
                         [&compare](const NodeT* a, const NodeT* b) { return compare(a, b) < 0; });
        NodeT* previous = nullptr;
        for (NodeT* node : m_runs) {
            node->previous = previous;
            node->next = nullptr;
            if (previous != nullptr) {
                previous->next = node;
            }
            previous = node;
        }
        m_head = m_runs.front();
        m_tail = m_runs.back();
        reorder();
    }

    // Merges runs already in order, oldest runs first. Equal nodes may change order. Allocates only the
    // queue of runs, kept for the next sort.
    template <class Compare>
    void mergeSort(Compare compare) {
        if (m_head == m_tail) {
            return;
        }
        m_runs.clear();
        NodeT* start = m_head;
        while (start != nullptr) {
            NodeT* end = start;
            while (end->next != nullptr && compare(end, end->next) <= 0) {
                end = end->next;
            }
            NodeT* following = end->next;
            start->previous = nullptr;
            end->next = nullptr;
            m_runs.push_back(start);
            start = following;
        }
        for (std::size_t front = 0; m_runs.size() - front > 1; front += 2) {
            m_runs.push_back(merge(m_runs[front], m_runs[front + 1], compare));
        }
        m_head = m_runs.back();
        m_tail = m_head;
        while (m_tail->next != nullptr) {
            m_tail = m_tail->next;
        }
        reorder();
    }

    // Merges two null-terminated chains, the first chain's node first on a tie; returns the new head.
    template <class Compare>
    static NodeT* merge(NodeT* head1, NodeT* head2, Compare compare) {
        NodeT* head = nullptr;
        if (compare(head1, head2) <= 0) {
            head = head1;
            head1 = head1->next;
        } else {
            head = head2;
            head2 = head2->next;
        }
        head->previous = nullptr;
        NodeT* tail = head;
        while (head1 != nullptr && head2 != nullptr) {
            NodeT*& front = compare(head1, head2) <= 0 ? head1 : head2;
            tail->next = front;
            front->previous = tail;
            tail = front;
            front = front->next;
        }
        NodeT* rest = head1 != nullptr ? head1 : head2;
        tail->next = rest;
        if (rest != nullptr) {
            rest->previous = tail;
        }
        return head;
    }

private:
    // Holds compaction of the order array back while a walk reads it.
    class Walking {
    public:
        explicit Walking(NodeList& list) : m_list(list) { ++m_list.m_walks; }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;
        ~Walking() {
            if (--m_list.m_walks == 0) {
                m_list.compactForWalks();
            }
        }

    private:
        NodeList& m_list;
    };

    void forget(NodeT& node) {
        const std::size_t place = takePlace(node);
        if (place != tools::container::PlaceTable::npos) {
            leavePlace(place);
        }
    }

    void leavePlace(std::size_t place) {
        m_order[place] = nullptr;
        ++m_holes;
        if (m_walks == 0 && m_holes * 4 > m_order.size() * 3) {
            compact();
        }
    }

    // Closing holes writes every moved node's place on its entity, a miss or more a node: removals leave
    // it until three places in four are holes, the end of a walk, which reads the holes, from half. The
    // holes closed pay for the nodes moved, so removing stays constant time on average.
    void compactForWalks() {
        if (m_holes * 2 > m_order.size()) {
            compact();
        }
    }

    void compact() {
        std::size_t kept = 0;
        for (NodeT* node : m_order) {
            if (node != nullptr) {
                setPlace(*node, kept);
                m_order[kept++] = node;
            }
        }
        m_order.resize(kept);
        m_holes = 0;
    }

    // Lays the order array out again from the links, after they were reordered.
    void reorder() {
        m_order.clear();
        for (NodeT* node = m_head; node != nullptr; node = node->next) {
            setPlace(*node, m_order.size());
            m_order.push_back(node);
        }
        m_holes = 0;
    }

    void setPlace(NodeT& node, std::size_t place) {
        if (m_family.has_value()) {
            node.entity->memberships().set(*m_family, &node, place);
        } else {
            m_places.set(&node, place);
        }
    }

    std::size_t placeOf(NodeT& node) const {
        if (m_family.has_value()) {
            return node.entity->memberships().find(*m_family)->place;
        }
        return m_places.get(&node);
    }

    // Forgets the node's place and returns it, or npos for a node not in the list.
    std::size_t takePlace(NodeT& node) {
        if (!m_family.has_value()) {
            return m_places.take(&node);
        }
        auto* membership = node.entity->memberships().find(*m_family);
        if (membership == nullptr) {
            return tools::container::PlaceTable::npos;
        }
        entity::Memberships::end(*membership);
        return membership->place;
    }

    void unlink(NodeT& node) {
        if (m_head == &node) {
            m_head = node.next;
        }
        if (m_tail == &node) {
            m_tail = node.previous;
        }
        if (node.previous != nullptr) {
            node.previous->next = node.next;
        }
        if (node.next != nullptr) {
            node.next->previous = node.previous;
        }
    }

    void linkAsHead(NodeT& node) {
        node.previous = nullptr;
        node.next = m_head;
        m_head->previous = &node;
        m_head = &node;
    }

    void linkAfter(NodeT& before, NodeT& node) {
        node.previous = &before;
        node.next = before.next;
        if (before.next == nullptr) {
            m_tail = &node;
        } else {
            before.next->previous = &node;
        }
        before.next = &node;
    }

    // Points the node's neighbours, or the list's ends, back at it.
    void relink(NodeT& node) {
        if (node.previous == nullptr) {
            m_head = &node;
        } else {
            node.previous->next = &node;
        }
        if (node.next == nullptr) {
            m_tail = &node;
        } else {
            node.next->previous = &node;
        }
    }

    NodeT* m_head = nullptr;
    NodeT* m_tail = nullptr;
    // The nodes head to tail, null where one left; compacted only while no walk reads it.
    std::vector<NodeT*> m_order;
    // Set for a family's list, whose places its entities keep.
    std::optional<entity::Memberships::Family> m_family;
    // Each node's index in m_order, for a list of no family: kept out of the node, so that a walk reads
    // less of it.
    tools::container::PlaceTable m_places;
    std::size_t m_holes = 0;
    int m_walks = 0;
    std::vector<NodeT*> m_runs;
};

} // namespace quorvent::core::node
