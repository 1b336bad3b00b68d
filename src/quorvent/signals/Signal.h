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

    // Registers a listener that the caller keeps alive until it removes it, for registrations made and
    // dropped all the time (an engine on each of its entities). While nothing else was registered before it
    // and no priority is used, it runs after every slot, where the oldest registration runs, without a slot
    // of its own; otherwise it gets one as add gives. It behaves as an added listener in every way but
    // one: without a slot it is not in slots().
    void addKept(const ListenerType& listener) {
        if (m_kept != nullptr || m_priorityBased || m_slots->nonEmpty()) {
            addKeptAsSlot(listener);
            return;
        }
        m_kept = &listener;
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
        // The kept listener itself is the usual case, settled inline.
        if (m_kept == &listener) {
            m_kept = nullptr;
            return nullptr;
        }
        return removeByKey(listener);
    }
    template <class Object, class Method>
    SlotType remove(Object* object, Method method) {
        return remove(ListenerType(object, method));
    }

    void removeAll() {
        // An empty list is the shared empty one: assigning it would take and drop a share for nothing.
        if (m_slots->nonEmpty()) {
            m_slots = List::NIL();
        }
        m_kept = nullptr;
    }

    std::int32_t numListeners() const { return m_slots->length() + (m_kept != nullptr ? 1 : 0); }
    // Whether a dispatch would call anything, for senders that prepare what they dispatch.
    bool hasListeners() const { return m_slots->nonEmpty() || m_kept != nullptr; }
    bool priorityBased() const { return m_priorityBased; }
    const typename List::Ptr& slots() const { return m_slots; }

    // Most signals of entities and nodes have no listener: that case stays a check at the caller.
    void dispatch(const Args&... args) {
        if (hasListeners()) {
            dispatchToListeners(args...);
        }
    }

private:
    // Registrations and removals off the usual path: out of line, so that the usual one stays small.
    [[gnu::noinline]] void addKeptAsSlot(const ListenerType& listener) { add(listener); }

    [[gnu::noinline]] SlotType removeByKey(const ListenerType& listener) {
        if (m_kept != nullptr && m_kept->key() == listener.key()) {
            m_kept = nullptr;
            return nullptr;
        }
        SlotType slot = m_slots->find(listener);
        if (slot) {
            m_slots = List::filterNot(m_slots, listener);
        }
        return slot;
    }

    void dispatchToListeners(const Args&... args) {
        const ListenerType* const kept = m_kept;
        // Most signals of entities and nodes have no slot: no share of the list to take then.
        if (m_slots->nonEmpty()) {
            const typename List::Ptr snapshot = m_slots;
            for (const List* cell = snapshot.get(); cell->nonEmpty(); cell = cell->tail().get()) {
                cell->head()->execute(args...);
            }
        }
        if (kept != nullptr) {
            (*kept)(args...);
        }
    }

    bool registrationPossible(const ListenerType& listener) const {
        return !m_slots->nonEmpty() || !m_slots->contains(listener);
    }

    SlotType makeSlot(ListenerType listener, bool once, std::int32_t priority) {
        // Registrations come and go with entities and nodes: kept in slabs, not one heap block each.
        return std::allocate_shared<Slot<Args...>>(tools::container::SlabAllocator<Slot<Args...>>(), this,
                                                   std::move(listener), once, priority);
    }

    SlotType registerListener(ListenerType listener, bool once, std::int32_t priority) {
        if (m_kept != nullptr && m_kept->key() == listener.key()) {
            return nullptr;
        }
        if (!registrationPossible(listener)) {
            return m_slots->find(listener);
        }
        auto slot = makeSlot(std::move(listener), once, priority);
        if (!m_priorityBased && priority != 0) {
            m_priorityBased = true;
            // From now on places depend on priorities: the kept listener takes the slot it stood for, last.
            if (m_kept != nullptr) {
                m_slots = List::append(m_slots, makeSlot(*m_kept, false, 0));
                m_kept = nullptr;
            }
        }
        m_slots = m_priorityBased ? List::insertWithPriority(m_slots, slot) : List::prepend(m_slots, slot);
        return slot;
    }

    typename List::Ptr m_slots = List::NIL();
    // A listener added with addKept that has no slot: it runs after every slot.
    const ListenerType* m_kept = nullptr;
    bool m_priorityBased = false;
};

using Signal0 = Signal<>;
template <class T>
using Signal1 = Signal<T>;
template <class A, class B>
using Signal2 = Signal<A, B>;

} // namespace quorvent::signals
