#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::parser {

// The place of each script id of one parse. Open addressing in one flat array of small entries. An id of up to
// eight letters (a scenario's usual "v12", "a340") is kept whole in its entry as one word beside its length, so
// that a search hashes that word and compares it, reading nothing else; a longer id keeps its first eight letters
// there and its text aside, compared only when those match. Only growing reaches the heap. The ids are not copied:
// the texts of long ones, each ended by a NUL (a document's text, a std::string's), must outlive the table.
class IdTable {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    // Room for that many ids without growing.
    void reserve(std::size_t ids);
    // Sets the id's place, adding the id when it has none; a NUL follows the id's text.
    void set(std::string_view id, std::uint32_t place);
    // The id's place, or none.
    std::uint32_t find(std::string_view id) const;
    // The same for a text ended by a NUL, whose length need not be measured first.
    std::uint32_t find(const char* id) const;
    // Forgets every id and gives the room back.
    void clear();

private:
    // An id of up to `kept` letters is its entry's head (a letter a byte, from the lowest) and its length (rest); a
    // longer one has its first letters there, and past `kept` in rest its text's place among m_longIds plus one.
    struct Entry {
        std::uint64_t head = 0;
        std::uint32_t rest = 0;
        std::uint32_t place = none;
    };
    static constexpr std::uint32_t kept = 8;

    static std::uint64_t headOf(std::string_view id);
    static bool isLong(std::uint32_t rest) { return rest > kept; }
    std::size_t startOf(std::uint64_t hash) const {
        // Multiplying carries every bit of the hash into the highest ones, which pick the slot.
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    // The entry holding the short id, else the empty one where it would go; inlined, as the search of nearly every
    // id. A long id's rest is past any short length: only a short id of those very letters matches.
    std::size_t shortSlot(std::uint64_t head, std::uint32_t length) const {
        const std::size_t mask = m_entries.size() - 1;
        std::size_t at = startOf(head ^ length);
        while (m_entries[at].place != none && (m_entries[at].head != head || m_entries[at].rest != length)) {
            at = (at + 1) & mask;
        }
        return at;
    }
    // The same for a long id.
    std::size_t longSlot(std::string_view id) const;
    void rebuild(std::size_t entries);

    // Twice the ids at least, a power of two; m_shift turns a hash's highest bits into a place among them.
    std::vector<Entry> m_entries;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
    // The texts of the ids longer than eight letters.
    std::vector<const char*> m_longIds;
};

} // namespace quorvent::standard::scripts::parser
