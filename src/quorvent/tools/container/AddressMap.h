#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorvent::tools::container {

// A value per object, by the object's address, for objects that keep no such field themselves. Open
// addressing in one flat array: a look-up reads one or two neighbouring entries, and only growing reaches
// the heap. `absent` is what a look-up of an unknown object gives.
template <class V, V absent>
class AddressMap {
public:
    // Sets the object's value, adding the object when it has none.
    void set(const void* object, V value) {
        if ((m_size + 1) * 2 > m_entries.size()) {
            grow();
        }
        Entry& entry = m_entries[slotOf(object)];
        if (entry.object == nullptr) {
            entry.object = object;
            ++m_size;
        }
        entry.value = value;
    }

    // The object's value, or absent.
    V get(const void* object) const {
        if (m_size == 0) {
            return absent;
        }
        const Entry& entry = m_entries[slotOf(object)];
        return entry.object == nullptr ? absent : entry.value;
    }

    // Forgets the object and returns the value it had, or absent.
    V take(const void* object) {
        if (m_size == 0) {
            return absent;
        }
        std::size_t hole = slotOf(object);
        if (m_entries[hole].object == nullptr) {
            return absent;
        }
        const V value = m_entries[hole].value;
        // Moves back each following entry of the run that may sit in the hole, so that no search stops
        // early at an empty entry.
        const std::size_t mask = m_entries.size() - 1;
        for (std::size_t at = (hole + 1) & mask; m_entries[at].object != nullptr; at = (at + 1) & mask) {
            const std::size_t home = homeOf(m_entries[at].object);
            if (((at - home) & mask) >= ((at - hole) & mask)) {
                m_entries[hole] = m_entries[at];
                hole = at;
            }
        }
        m_entries[hole] = Entry{};
        --m_size;
        return value;
    }

    // Forgets every object; the room stays for the next ones.
    void clear() {
        if (m_size != 0) {
            m_entries.assign(m_entries.size(), Entry{});
            m_size = 0;
        }
    }

    std::size_t size() const { return m_size; }

private:
    struct Entry {
        const void* object = nullptr;
        V value = absent;
    };

    std::size_t homeOf(const void* object) const {
        // Fibonacci hashing: the address's low bits are alignment, its high bits much alike.
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }

    // The entry holding the object, else the empty one where it would go.
    std::size_t slotOf(const void* object) const {
        const std::size_t mask = m_entries.size() - 1;
        std::size_t at = homeOf(object);
        while (m_entries[at].object != nullptr && m_entries[at].object != object) {
            at = (at + 1) & mask;
        }
        return at;
    }

    void grow() {
        std::vector<Entry> old(m_entries.empty() ? 16 : m_entries.size() * 2);
        std::swap(old, m_entries);
        m_shift = 64;
        for (std::size_t size = m_entries.size(); size > 1; size /= 2) {
            --m_shift;
        }
        for (const Entry& entry : old) {
            if (entry.object != nullptr) {
                m_entries[slotOf(entry.object)] = entry;
            }
        }
    }

    // Twice the objects at least, a power of two.
    std::vector<Entry> m_entries;
    std::size_t m_size = 0;
    // 64 minus the table's bits.
    unsigned m_shift = 64;
};

} // namespace quorvent::tools::container
