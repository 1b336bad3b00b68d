#pragma once

#include "quorvent/tools/container/GenericListIterator.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace quorvent::tools::container {

// What a list item carries: its own links and its priority.
template <class Item>
concept PrioritizedItem = requires(Item& item) {
    { item.previous } -> std::same_as<Item*&>;
    { item.next } -> std::same_as<Item*&>;
    { item.priority } -> std::same_as<std::int32_t&>;
};

// An intrusive list kept in ascending priority, equal priorities in the order they were added. The
// list owns nothing: whoever adds an item keeps it alive until it is removed (the engine holds its
// systems). An item is in one list at a time. Nothing here allocates.
template <PrioritizedItem Item>
class PrioritizedList {
public:
    Item* head() const { return m_head; }
    Item* tail() const { return m_tail; }
    bool empty() const { return m_head == nullptr; }

    // Goes after the last item whose priority is lower than or equal to its own; the search runs from
    // the tail, which is constant time when items come in ascending priority.
    void add(Item& item) {
        Item* before = m_tail;
        while (before != nullptr && before->priority > item.priority) {
            before = before->previous;
        }
        if (before == nullptr) {
            linkAsHead(item);
        } else {
            linkAfter(*before, item);
        }
    }

    // The item keeps its own links, so a walk standing on it continues with its former successor.
    void remove(Item& item) {
        if (m_head == &item) {
            m_head = item.next;
        }
        if (m_tail == &item) {
            m_tail = item.previous;
        }
        if (item.previous != nullptr) {
            item.previous->next = item.next;
        }
        if (item.next != nullptr) {
            item.next->previous = item.previous;
        }
    }

    // Unlinks every item and clears its links; nothing is called on the items.
    void removeAll() {
        while (m_head != nullptr) {
            Item* item = m_head;
            m_head = item->next;
            item->previous = nullptr;
            item->next = nullptr;
        }
        m_tail = nullptr;
    }

    // Moved toward the head, the item lands after its new equals; toward the tail, before them.
    void changePriority(Item& item, std::int32_t priority) {
        if (item.priority == priority) {
            return;
        }
        if (priority < item.priority) {
            moveTowardHead(item, priority);
        } else {
            moveTowardTail(item, priority);
        }
        item.priority = priority;
    }

    // The first item from the head that is a T (subclasses count).
    template <class T>
    requires std::is_polymorphic_v<Item> T* get() const {
        for (Item* item = m_head; item != nullptr; item = item->next) {
            if (auto* found = dynamic_cast<T*>(item)) {
                return found;
            }
        }
        return nullptr;
    }

    GenericListIterator<Item> iterator() const { return GenericListIterator<Item>(m_head); }

private:
    void moveTowardHead(Item& item, std::int32_t priority) {
        if (&item == m_head) {
            return;
        }
        Item* before = item.previous;
        while (before != nullptr && before->priority > priority) {
            before = before->previous;
        }
        if (before == item.previous) {
            return;
        }
        remove(item);
        if (before == nullptr) {
            linkAsHead(item);
        } else {
            linkAfter(*before, item);
        }
    }

    void moveTowardTail(Item& item, std::int32_t priority) {
        if (&item == m_tail) {
            return;
        }
        Item* after = item.next;
        while (after != nullptr && after->priority < priority) {
            after = after->next;
        }
        if (after == item.next) {
            return;
        }
        remove(item);
        if (after == nullptr) {
            linkAfter(*m_tail, item);
        } else {
            linkAfter(*after->previous, item);
        }
    }

    void linkAsHead(Item& item) {
        item.previous = nullptr;
        item.next = m_head;
        if (m_head != nullptr) {
            m_head->previous = &item;
        } else {
            m_tail = &item;
        }
        m_head = &item;
    }

    void linkAfter(Item& before, Item& item) {
        item.previous = &before;
        item.next = before.next;
        if (before.next != nullptr) {
            before.next->previous = &item;
        } else {
            m_tail = &item;
        }
        before.next = &item;
    }

    Item* m_head = nullptr;
    Item* m_tail = nullptr;
};

} // namespace quorvent::tools::container
