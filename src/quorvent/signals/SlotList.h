/*
 * Keeps a signal's registrations as a chain of cells that ends in one shared empty cell. Changing
 * the list means copying the cells in front of the change and pointing the last copy at the old
 * remainder, so whoever holds the old head still sees the old list. The signal then replaces its
 * own head pointer with the returned one. Listeners are matched by key, not by slot.
 */
#pragma once

#include "quorvent/signals/Slot.h"
#include "quorvent/tools/container/SlabAllocator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvent::signals {

// Immutable singly linked list of registrations. Every operation returns a new list that shares the
// unchanged rest of the old one, so a dispatch walking an older list is never disturbed.
template <class... Args>
class SlotList {
public:
    using Ptr = std::shared_ptr<const SlotList>;
    using SlotType = SlotPtr<Args...>;

    // The one empty list of this signal type. Its tail is null, so a walk must test nonEmpty
    // before it follows a tail.
    static const Ptr& NIL() {
        static const Ptr nil(new SlotList());
        return nil;
    }

    static Ptr make(SlotType head, Ptr tail = nullptr) {
        // A null slot gives the empty list and drops the given tail; this keeps every non-empty
        // cell's head safe to dereference.
        if (!head) {
            return NIL();
        }
        return fresh(std::move(head), tail ? std::move(tail) : NIL());
    }

    const SlotType& head() const { return m_head; }
    const Ptr& tail() const { return m_tail; }
    bool nonEmpty() const { return m_nonEmpty; }

    std::int32_t length() const {
        std::int32_t count = 0;
        for (const SlotList* cell = this; cell->m_nonEmpty; cell = cell->m_tail.get()) {
            ++count;
        }
        return count;
    }

    static Ptr prepend(const Ptr& list, SlotType slot) { return make(std::move(slot), list); }

    static Ptr append(const Ptr& list, SlotType slot) {
        if (!slot) {
            return list;
        }
        return rebuild(cellsOf(list), make(std::move(slot)));
    }

    // Priorities fall from head to tail. Inserting 3 into 5, 2 copies the cell of 5, makes a new
    // cell for 3 and shares the cell of 2, giving 5, 3, 2. In the loop, rest owns the cell that
    // the bare pointer looks at, ready to become the new cell's tail.
    static Ptr insertWithPriority(const Ptr& list, SlotType slot) {
        if (!list->m_nonEmpty || slot->priority() >= list->m_head->priority()) {
            return prepend(list, std::move(slot));
        }
        std::vector<const SlotList*> copied{list.get()};
        const SlotList* cell = list->m_tail.get();
        Ptr rest = list->m_tail;
        while (cell->m_nonEmpty && cell->m_head->priority() >= slot->priority()) {
            copied.push_back(cell);
            rest = cell->m_tail;
            cell = cell->m_tail.get();
        }
        return rebuild(copied, make(std::move(slot), rest));
    }

    // Leaves out the first cell with the listener's key. Removing B from A, B, C copies A and
    // shares C; removing the head just returns its tail. An unknown or empty listener gives back
    // the same list.
    static Ptr filterNot(const Ptr& list, const Listener<Args...>& listener) {
        if (!list->m_nonEmpty || !listener) {
            return list;
        }
        const SlotList* found = list.get();
        while (found->m_nonEmpty && found->m_head->listener().key() != listener.key()) {
            found = found->m_tail.get();
        }
        if (!found->m_nonEmpty) {
            return list;
        }
        // The cells before the one left out are copied front to back, each new cell's tail set once the
        // next one is made; nothing else is allocated, so removals stay cheap.
        Ptr head = found->m_tail;
        SlotList* last = nullptr;
        for (const SlotList* cell = list.get(); cell != found; cell = cell->m_tail.get()) {
            // The copy already points past the cell left out, so the last copy needs no further
            // change. It is held as non-const because a later turn may still set its tail.
            std::shared_ptr<SlotList> copy = fresh(cell->m_head, found->m_tail);
            if (last == nullptr) {
                head = copy;
            } else {
                last->m_tail = copy;
            }
            last = copy.get();
        }
        return head;
    }

    SlotType find(const Listener<Args...>& listener) const {
        for (const SlotList* cell = this; cell->m_nonEmpty; cell = cell->m_tail.get()) {
            if (cell->m_head->listener().key() == listener.key()) {
                return cell->m_head;
            }
        }
        return nullptr;
    }

    bool contains(const Listener<Args...>& listener) const { return find(listener) != nullptr; }

private:
    // allocate_shared constructs the cell from outside the class, so that constructor has to be
    // public; code that cannot name this tag still has to use the factories.
    struct Key {};

public:
    // For the factories only (the key is private).
    SlotList(Key, SlotType head, Ptr tail) : m_head(std::move(head)), m_tail(std::move(tail)), m_nonEmpty(true) {}

private:
    SlotList() = default;

    static std::shared_ptr<SlotList> fresh(SlotType head, Ptr tail) {
        return std::allocate_shared<SlotList>(tools::container::SlabAllocator<SlotList>(), Key{}, std::move(head),
                                              std::move(tail));
    }

    static std::vector<const SlotList*> cellsOf(const Ptr& list) {
        std::vector<const SlotList*> cells;
        for (const SlotList* cell = list.get(); cell->m_nonEmpty; cell = cell->m_tail.get()) {
            cells.push_back(cell);
        }
        return cells;
    }

    // Copies the given cells in order in front of `rest`.
    static Ptr rebuild(const std::vector<const SlotList*>& cells, Ptr rest) {
        // Built from back to front, since a cell needs its tail when it is made.
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
            rest = make((*it)->m_head, std::move(rest));
        }
        return rest;
    }

    SlotType m_head;
    Ptr m_tail;
    bool m_nonEmpty = false;
};

} // namespace quorvent::signals
