#include "quorvent/standard/scripts/parser/IdTable.h"

#include "quorvent/tools/container/TextHash.h"

#include <utility>

namespace quorvent::standard::scripts::parser {

namespace {

std::uint32_t hashOf(std::string_view id) {
    return static_cast<std::uint32_t>(tools::container::foldedHash(tools::container::fnv1a(id)));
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
    const std::uint32_t hash = hashOf(id);
    Entry& entry = m_entries[slotOf(id, hash)];
    if (entry.place == none) {
        entry.id = id.data();
        entry.hash = hash;
        ++m_size;
    }
    entry.place = place;
}

std::uint32_t IdTable::find(std::string_view id) const {
    if (m_size == 0) {
        return none;
    }
    return m_entries[slotOf(id, hashOf(id))].place;
}

void IdTable::clear() {
    m_entries = {};
    m_size = 0;
}

std::size_t IdTable::slotOf(std::string_view id, std::uint32_t hash) const {
    const std::size_t mask = m_entries.size() - 1;
    std::size_t at = hash & mask;
    while (m_entries[at].place != none && (m_entries[at].hash != hash || !isId(m_entries[at].id, id))) {
        at = (at + 1) & mask;
    }
    return at;
}

void IdTable::rebuild(std::size_t entries) {
    std::vector<Entry> old(entries);
    std::swap(old, m_entries);
    for (const Entry& entry : old) {
        if (entry.place != none) {
            m_entries[slotOf(entry.id, entry.hash)] = entry;
        }
    }
}

} // namespace quorvent::standard::scripts::parser
