#pragma once

#include "quorvent/signals/SlotList.h"
#include "quorvent/tools/container/SlabAllocator.h"

#include <cstdint>
#include <memory>

namespace quorvent::signals {

// Observer list carrying the values Args with every dispatch. Without priorities the newest listener runs
// first; once a non-zero priority was used, higher priorities run first and equal ones keep their order.
// A dispatch walks the list as it was when the dispatch started.
template <class... Args>
class Signal {
public:
    using ListenerType = Listener<Args...>;
    using SlotType = SlotPtr<Args...>;
    using List = SlotList<Args...>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    SlotType add(ListenerType listener) { return registerListener(std::move(listener), false, 0); }
    SlotType addOnce(ListenerType listener) { return registerListener(std::move(listener), true, 0); }
    SlotType addWithPriority(ListenerType listener, std::int32_t priority = 0) {
        return registerListener(std::move(listener), false, priority);
    }
    SlotType addOnceWithPriority(ListenerType listener, std::int32_t priority = 0) {
        return registerListener(std::move(listener), true, priority);
    }

    template <class Object, class Method>
    SlotType add(Object* object, Method method) {
        return add(ListenerType(object, method));
    }
    template <class Object, class Method>
    SlotType addOnce(Object* object, Method method) {
        return addOnce(ListenerType(object, method));
    }

    SlotType remove(const ListenerType& listener) {
        SlotType slot = m_slots->find(listener);
        if (slot) {
            m_slots = List::filterNot(m_slots, listener);
        }
        return slot;
    }
    template <class Object, class Method>
    SlotType remove(Object* object, Method method) {
        return remove(ListenerType(object, method));
    }

    void removeAll() { m_slots = List::NIL(); }

    std::int32_t numListeners() const { return m_slots->length(); }
    bool priorityBased() const { return m_priorityBased; }
    const typename List::Ptr& slots() const { return m_slots; }

    void dispatch(const Args&... args) {
        const typename List::Ptr snapshot = m_slots;
        for (const List* cell = snapshot.get(); cell->nonEmpty(); cell = cell->tail().get()) {
            cell->head()->execute(args...);
        }
    }

private:
    bool registrationPossible(const ListenerType& listener) const {
        return !m_slots->nonEmpty() || !m_slots->contains(listener);
    }

    SlotType registerListener(ListenerType listener, bool once, std::int32_t priority) {
        if (!registrationPossible(listener)) {
            return m_slots->find(listener);
        }
        // Registrations come and go with entities and nodes: kept in slabs, not one heap block each.
        auto slot = std::allocate_shared<Slot<Args...>>(tools::container::SlabAllocator<Slot<Args...>>(), this,
                                                        std::move(listener), once, priority);
        if (!m_priorityBased && priority != 0) {
            m_priorityBased = true;
        }
        m_slots = m_priorityBased ? List::insertWithPriority(m_slots, slot) : List::prepend(m_slots, slot);
        return slot;
    }

    typename List::Ptr m_slots = List::NIL();
    bool m_priorityBased = false;
};

using Signal0 = Signal<>;
template <class T>
using Signal1 = Signal<T>;
template <class A, class B>
using Signal2 = Signal<A, B>;

} // namespace quorvent::signals
