#include "quorvent/standard/scripts/parser/IdTable.h"

#include "quorvent/tools/container/TextHash.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace quorvent::standard::scripts::parser {

namespace {

std::uint64_t letterAt(const char* text, std::size_t at) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(text[at])) << (8 * at);
}

// The letters of a NUL-ended text up to its end or the I-th, packed as an entry's head, and how many there were.
// Unrolled: ids are short and most end within the first few letters.
struct Packed {
    std::uint64_t head = 0;
    std::uint32_t length = 0;
};
template <std::size_t... I>
[[gnu::always_inline]] inline Packed packed(const char* id, std::index_sequence<I...>) {
    Packed letters;
    static_cast<void>(((id[I] != '\0' ? (letters.head |= letterAt(id, I), ++letters.length, true) : false) && ...));
    return letters;
}

// Whether the kept text, ended by a NUL, is the id. Compared in place: ids are short.
bool isId(const char* kept, std::string_view id) {
    for (const char letter : id) {
        // A NUL within the id is never the kept text's end.
        if (*kept != letter || letter == '\0') {
            return false;
        }
        ++kept;
    }
    return *kept == '\0';
}

} // namespace

void IdTable::reserve(std::size_t ids) {
    std::size_t entries = 16;
    while (entries < ids * 2) {
        entries *= 2;
    }
    if (entries > m_entries.size()) {
        rebuild(entries);
    }
}

void IdTable::set(std::string_view id, std::uint32_t place) {
    if ((m_size + 1) * 2 > m_entries.size()) {
        rebuild(m_entries.empty() ? 16 : m_entries.size() * 2);
    }
    const auto length = static_cast<std::uint32_t>(id.size());
    // The NUL after the id ends the unrolled packing where the id does, unless the id holds one itself.
    const Packed letters = packed(id.data(), std::make_index_sequence<kept>());
    const std::uint64_t head = letters.length == std::min(length, kept) ? letters.head : headOf(id);
    Entry& entry = m_entries[isLong(length) ? longSlot(id) : shortSlot(head, length)];
    if (entry.place == none) {
        entry.head = head;
        entry.rest = length;
        if (isLong(length)) {
            entry.rest = kept + 1 + static_cast<std::uint32_t>(m_longIds.size());
            m_longIds.push_back(id.data());
        }
        ++m_size;
    }
    entry.place = place;
}

std::uint32_t IdTable::find(std::string_view id) const {
    if (m_size == 0) {
        return none;
    }
    const auto length = static_cast<std::uint32_t>(id.size());
    return m_entries[isLong(length) ? longSlot(id) : shortSlot(headOf(id), length)].place;
}

std::uint32_t IdTable::find(const char* id) const {
    if (m_size == 0) {
        return none;
    }
    const Packed letters = packed(id, std::make_index_sequence<kept>());
    if (letters.length == kept && id[kept] != '\0') {
        return m_entries[longSlot(id)].place;
    }
    return m_entries[shortSlot(letters.head, letters.length)].place;
}

void IdTable::clear() {
    m_entries = {};
    m_longIds = {};
    m_shift = 64;
    m_size = 0;
}

std::uint64_t IdTable::headOf(std::string_view id) {
    std::uint64_t head = 0;
    for (std::size_t at = 0; at < std::min<std::size_t>(id.size(), kept); ++at) {
        head |= letterAt(id.data(), at);
    }
    return head;
}

std::size_t IdTable::longSlot(std::string_view id) const {
    const std::size_t mask = m_entries.size() - 1;
    const std::uint64_t head = headOf(id);
    for (std::size_t at = startOf(tools::container::fnv1a(id));; at = (at + 1) & mask) {
        const Entry& entry = m_entries[at];
        if (entry.place == none ||
            (isLong(entry.rest) && entry.head == head && isId(m_longIds[entry.rest - kept - 1], id))) {
            return at;
        }
    }
}

void IdTable::rebuild(std::size_t entries) {
    std::vector<Entry> old(entries);
    std::swap(old, m_entries);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(entries));
    const std::size_t mask = entries - 1;
    for (const Entry& entry : old) {
        if (entry.place == none) {
            continue;
        }
        std::size_t at = isLong(entry.rest) ? startOf(tools::container::fnv1a(m_longIds[entry.rest - kept - 1]))
                                            : startOf(entry.head ^ entry.rest);
        while (m_entries[at].place != none) {
            at = (at + 1) & mask;
        }
        m_entries[at] = entry;
    }
}

} // namespace quorvent::standard::scripts::parser
